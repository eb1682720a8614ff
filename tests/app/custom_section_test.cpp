// The 自定义截面 window: the corner tables and their undo, importing a
// drawing with its loops, its units and its hostile files, and the section
// that follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/corner_model.h"
#include "app/custom_section_window.h"
#include "app/details_window.h"
#include "app/reinforcement_panel.h"
#include "app/reinforcement_tabs.h"
#include "app/section_corners.h"
#include "cad/dxf_export.h"
#include "calc/evaluation.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;

QStringList rows_of(const CornerModel& m) {
  QStringList out;
  for (const CornerText& c : m.corners()) out << c.u + QLatin1Char('|') + c.v;
  return out;
}

// ---------------------------------------------------------------------------
// What a paste from a spreadsheet or a text comes to.

struct Paste {
  const char* name;
  QString text;
  std::optional<QStringList> rows;  // u|v; nothing for a refusal
};

class PastedCorners : public ::testing::TestWithParam<Paste> {};

TEST_P(PastedCorners, AreTheFirstTwoCellsOfEachLine) {
  const Paste& p = GetParam();
  const std::optional<CornerTexts> got = pasted_corners(p.text);
  ASSERT_EQ(got.has_value(), p.rows.has_value());
  if (!got) return;
  QStringList rows;
  for (const CornerText& c : *got) rows << c.u + QLatin1Char('|') + c.v;
  EXPECT_EQ(rows, *p.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, PastedCorners,
    ::testing::Values(Paste{"SpreadsheetCells", "0\t0\r\n600\t0\r\n600\t180\r\n",
                            QStringList{"0|0", "600|0", "600|180"}},
                      Paste{"WithAHeader", "u (mm)\tv (mm)\n0\t0\n600\t0\n",
                            QStringList{"0|0", "600|0"}},
                      Paste{"ChineseHeaderAndExtraColumns", "横坐标\t纵坐标\t备注\n1.5E3\t0\t角\n",
                            QStringList{"1.5E3|0"}},
                      Paste{"CommasAndBlanks", "0, 0\n600 0\n６００，１８０\n",
                            QStringList{"0|0", "600|0", "６００|１８０"}},
                      Paste{"ATypoKeptAsTyped", "0\t0\n6O0\t0\n", QStringList{"0|0", "6O0|0"}},
                      Paste{"OneCellALine", "0\n600\n", std::nullopt},
                      Paste{"OnlyAHeader", "u\tv\n", std::nullopt},
                      Paste{"Nothing", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The corner tables: every edit undone and redone.

struct Corners : ::testing::Test {
  SectionCorners document;
  CornerModel& outline = *document.rings().front();
  QUndoStack& undo = *document.undo_stack();
};

TEST_F(Corners, EditsPastesInsertsAndRemovesAreUndoneAndRedone) {
  ASSERT_TRUE(outline.paste(0, "u\tv\n0\t0\n600\t0\n600\t180\n"));
  EXPECT_EQ(rows_of(outline), (QStringList{"0|0", "600|0", "600|180"}));
  outline.setData(outline.index(1, 0), "700", Qt::EditRole);
  outline.insertRows(1, 2);
  outline.removeRows(0, 1);
  EXPECT_EQ(rows_of(outline), (QStringList{"|", "|", "700|0", "600|180"}));
  // A paste from the second row writes over it and appends the rest.
  ASSERT_TRUE(outline.paste(3, "1\t2\n3\t4\n"));
  EXPECT_EQ(rows_of(outline), (QStringList{"|", "|", "700|0", "1|2", "3|4"}));

  const QStringList steps[] = {
      {"|", "|", "700|0", "600|180"},         // before the second paste
      {"0|0", "|", "|", "700|0", "600|180"},  // before the removal
      {"0|0", "700|0", "600|180"},            // before the insertion
      {"0|0", "600|0", "600|180"},            // before the edit
      {},                                     // before the first paste
  };
  for (const QStringList& step : steps) {
    undo.undo();
    EXPECT_EQ(rows_of(outline), step);
  }
  EXPECT_FALSE(undo.canUndo());
  for (int k = 0; k < 5; ++k) undo.redo();
  EXPECT_EQ(rows_of(outline), (QStringList{"|", "|", "700|0", "1|2", "3|4"}));
}

TEST_F(Corners, TheKeystrokesOfOneEditorAreOneStep) {
  outline.insertRows(0, 1);
  for (const char* typed : {"6", "60", "600"}) outline.type(0, 0, typed, 7);
  outline.type(0, 1, "1", 7);     // another cell: a step of its own
  outline.type(0, 0, "6000", 8);  // another editor: its own step too
  EXPECT_EQ(rows_of(outline), QStringList{"6000|1"});
  undo.undo();
  EXPECT_EQ(rows_of(outline), QStringList{"600|1"});
  undo.undo();
  EXPECT_EQ(rows_of(outline), QStringList{"600|"});
  undo.undo();
  EXPECT_EQ(rows_of(outline), QStringList{"|"});
}

TEST_F(Corners, HolesComeAndGoAsStepsAndKeepTheirCorners) {
  document.add_hole();
  ASSERT_EQ(document.rings().size(), 2u);
  CornerModel* hole = document.rings()[1];
  hole->paste(0, "10 10\n10 20\n20 20\n");
  document.remove_hole(1);
  EXPECT_EQ(document.rings().size(), 1u);
  undo.undo();  // the hole is back, with its corners
  ASSERT_EQ(document.rings().size(), 2u);
  EXPECT_EQ(rows_of(*document.rings()[1]), (QStringList{"10|10", "10|20", "20|20"}));
  undo.undo();
  undo.undo();
  EXPECT_EQ(document.rings().size(), 1u);
}

TEST_F(Corners, TextsNameTheCellThatIsNoNumberAndSkipBlankRows) {
  outline.paste(0, "0 0\n600 0\n\t\n600 １８０\n");  // a blank row, full-width digits
  document.add_hole();                               // no corners: left out
  auto texts = document.texts();
  ASSERT_TRUE(std::holds_alternative<PolygonTexts>(texts));
  EXPECT_EQ(std::get<PolygonTexts>(texts).outline, "0,0 600,0 600,180");
  EXPECT_TRUE(std::get<PolygonTexts>(texts).holes.empty());
  outline.setData(outline.index(1, 1), "abc", Qt::EditRole);
  texts = document.texts();
  ASSERT_TRUE(std::holds_alternative<QString>(texts));
  EXPECT_EQ(std::get<QString>(texts), "外轮廓 第 2 行：v“abc”不是数");
  outline.setData(outline.index(1, 1), "", Qt::EditRole);
  EXPECT_EQ(std::get<QString>(document.texts()), "外轮廓 第 2 行：缺少 v");
}

// ---------------------------------------------------------------------------
// The window.

struct Window : testing::Gui {
  std::vector<QString> units_asked;
  std::optional<double> units_answer = 10;
  SaveAnswer close_answer = SaveAnswer::cancel;
  std::vector<QString> close_asked;
  CustomSectionWindow* window =
      new CustomSectionWindow([this](QWidget*, const FailureMessage& m) { reports.push_back(m); },
                              [this](QWidget*, const QString& name) {
                                close_asked.push_back(name);
                                return close_answer;
                              },
                              [this](QWidget*, const QString& units) {
                                units_asked.push_back(units);
                                return units_answer;
                              },
                              [this](QWidget*, const QString& name) {
                                discard_questions.push_back(name);
                                return discard;
                              });
  QTemporaryDir dir;

  void TearDown() override {
    close_answer = SaveAnswer::discard;
    window->close();
    delete window;
  }

  QString file(const QString& name, const QByteArray& bytes) {
    return testing::write_file(dir, name, bytes);
  }

  void type_outline(const QString& text) { window->corners()->rings().front()->paste(0, text); }

  const SectionProperties& properties() const { return *window->section().evaluation.properties; }
};

// A drawing of the given entities, in the units that $INSUNITS names.
QByteArray dxf(const std::string& entities, int insunits = 4) {
  return QByteArray::fromStdString("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" +
                                   std::to_string(insunits) +
                                   "\n0\nENDSEC\n0\nSECTION\n2\n"
                                   "ENTITIES\n" +
                                   entities + "0\nENDSEC\n0\nEOF\n");
}

std::string polyline(const std::vector<std::pair<double, double>>& corners, bool closed = true) {
  std::string text = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(corners.size()) + "\n70\n" +
                     (closed ? "1" : "0") + "\n";
  for (const auto& [x, y] : corners) {
    text += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
  }
  return text;
}

const std::vector<std::pair<double, double>> kL = {{0, 0},     {600, 0},   {600, 180},
                                                   {180, 180}, {180, 600}, {0, 600}};

TEST_F(Window, TypedCornersGiveTheTemplatesPropertiesAndLegs) {
  type_outline("0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  ASSERT_TRUE(window->section().ok()) << window->message().toStdString();
  FieldStore fields = fresh_fields(kLShape);
  const Evaluation l = evaluate(kLShape, fields);
  EXPECT_NEAR(properties().area, l.properties->area, 1e-15);
  EXPECT_NEAR(properties().I2, l.properties->I2, 1e-15);
  ASSERT_TRUE(window->section().legs);
  const auto& legs = std::get<OutlineLegs>(*window->section().legs);
  EXPECT_EQ(legs.shape, &kLShape);
  ASSERT_EQ(legs.checks.count, l.checks->count);
  for (std::size_t k = 0; k < legs.checks.count; ++k) {
    EXPECT_EQ(brief_text(legs.checks.items[k]), brief_text(l.checks->items[k]));
  }
  auto* properties = window->findChild<QTableView*>("properties");
  EXPECT_EQ(properties->model()->index(0, 2).data().toString(), "0.1836");
  // At the window's first size, and narrower, the table shows its columns
  // whole: the drawing gives up the width.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  for (const int width : {window->width(), 900}) {
    window->resize(width, window->height());
    QTest::qWait(10);
    EXPECT_FALSE(properties->horizontalScrollBar()->isVisible()) << width;
  }
}

// Corners in a plan's coordinates: the centroid in plain millimetres, as
// the table and the sheet show it ("1.2521e+05" before).
TEST_F(Window, CornersFarFromTheOriginShowPlainNumbers) {
  type_outline(
      "125000 48000\n125600 48000\n125600 48180\n125180 48180\n125180 48600\n"
      "125000 48600\n");
  ASSERT_TRUE(window->section().ok()) << window->message().toStdString();
  auto* table = window->findChild<QTableView*>("properties")->model();
  QStringList shown;
  for (int r = 0; r < table->rowCount(); ++r) shown << table->index(r, 2).data().toString();
  EXPECT_TRUE(shown.contains("125214")) << shown.join(' ').toStdString();
  EXPECT_TRUE(shown.contains("48214")) << shown.join(' ').toStdString();
  for (const QString& text : shown) EXPECT_FALSE(text.contains('e')) << text.toStdString();
}

// A block selected downwards has its current cell at the bottom; the paste
// goes to its top, as in a spreadsheet. It went to the last row selected and
// made an outline that crosses itself.
TEST_F(Window, APasteOverASelectionStartsAtItsTop) {
  type_outline("0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  QTableView* view = window->ring_view(0);
  QAbstractItemModel* corners = view->model();
  view->setCurrentIndex(corners->index(0, 0));
  view->selectionModel()->select(QItemSelection(corners->index(0, 0), corners->index(3, 1)),
                                 QItemSelectionModel::ClearAndSelect);
  view->selectionModel()->setCurrentIndex(corners->index(3, 1), QItemSelectionModel::NoUpdate);
  QApplication::clipboard()->setText("0\t0\n700\t0\n700\t200\n200\t200\n200\t700\n0\t700\n");
  window->paste();
  ASSERT_TRUE(window->section().ok()) << window->message().toStdString();
  EXPECT_EQ(corners->rowCount(), 6);
  EXPECT_EQ(corners->index(1, 0).data().toString(), "700");
  EXPECT_NEAR(properties().area, 0.7 * 0.2 + 0.5 * 0.2, 1e-15);
}

TEST_F(Window, CornersThatMakeNoSectionAreNamedAndKept) {
  type_outline("0 0\n600 600\n600 0\n0 600\n");  // a bow tie
  EXPECT_FALSE(window->section().ok());
  EXPECT_NE(window->message().indexOf("自相交"), -1) << window->message().toStdString();
  EXPECT_EQ(rows_of(*window->corners()->rings().front()),
            (QStringList{"0|0", "600|600", "600|0", "0|600"}));
  window->corners()->rings().front()->setData(window->corners()->rings().front()->index(3, 0), "x",
                                              Qt::EditRole);
  EXPECT_EQ(window->message(), "外轮廓 第 4 行：u“x”不是数");
  window->corners()->undo_stack()->undo();
  window->corners()->undo_stack()->undo();  // the paste
  EXPECT_TRUE(window->corners()->rings().front()->corners().empty());
}

TEST_F(Window, AChamferIsComputedButItsLegsAreNotCovered) {
  type_outline("0 0\n600 0\n600 180\n230 180\n180 230\n180 600\n0 600\n");
  ASSERT_TRUE(window->section().ok());
  ASSERT_TRUE(std::holds_alternative<BandsProblem>(*window->section().legs));
  const QStringList lines = leg_lines(window->section());
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines.front().startsWith("未检查")) << lines.front().toStdString();
  EXPECT_NE(lines.front().indexOf("倒角"), -1);
}

TEST_F(Window, ATemplatesOwnDrawingImportsAsTheTemplate) {
  for (const Shape* shape : all_shapes()) {
    const QString path = dir.filePath(QString::fromUtf8(shape->name.data()) + ".dxf");
    ASSERT_FALSE(cad::export_section_dxf(std::filesystem::path(path.toStdString()), *shape, {}));
    ASSERT_TRUE(window->import_file(path)) << shape->name;
    ASSERT_TRUE(window->section().ok()) << window->message().toStdString();
    FieldStore fields = fresh_fields(*shape);
    const Evaluation e = evaluate(*shape, fields);
    for (double SectionProperties::*p : {&SectionProperties::area, &SectionProperties::Ix,
                                         &SectionProperties::Iy, &SectionProperties::I2}) {
      EXPECT_NEAR(properties().*p, *e.properties.*p, std::abs(*e.properties.*p) * 1e-9)
          << shape->name;
    }
    // Legs where the template has them, and their findings.
    const auto& legs = *window->section().legs;
    EXPECT_EQ(std::holds_alternative<OutlineLegs>(legs), e.checks->covered) << shape->name;
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(Window, PreselectsTheOutlineAndItsHolesAndFollowsTheCheckBoxes) {
  const std::string hole = polyline({{100, 100}, {100, 140}, {140, 140}, {140, 100}});
  const std::string apart = polyline({{2000, 0}, {2100, 0}, {2100, 100}, {2000, 100}});
  ASSERT_TRUE(window->import_file(file("l.dxf", dxf(polyline(kL) + hole + apart))));
  LoopModel* loops = window->loops();
  ASSERT_EQ(loops->rowCount(), 3);
  EXPECT_EQ(loops->chosen(), (std::vector<std::size_t>{0, 2}));  // the L and the hole in it
  ASSERT_EQ(window->corners()->rings().size(), 2u);
  EXPECT_EQ(window->tabs()->count(), 2);
  EXPECT_EQ(window->tabs()->tabText(1), "孔 1");
  EXPECT_NEAR(properties().area, (0.1836 - 0.0016), 1e-15);
  // Unticking the hole leaves the L whole, as one step to undo.
  loops->setData(loops->index(2, LoopModel::Chosen), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(window->corners()->rings().size(), 1u);
  EXPECT_NEAR(properties().area, 0.1836, 1e-15);
  window->corners()->undo_stack()->undo();
  EXPECT_EQ(window->corners()->rings().size(), 2u);
  // Two pieces apart are no section the window takes.
  loops->setData(loops->index(1, LoopModel::Chosen), Qt::Checked, Qt::CheckStateRole);
  EXPECT_NE(window->message().indexOf("2 块"), -1) << window->message().toStdString();
}

TEST_F(Window, TheChordErrorDecidesAnArcsCorners) {
  const QByteArray circle = dxf("0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n300\n");
  ASSERT_TRUE(window->import_file(file("round.dxf", circle)));
  const std::size_t coarse = window->loops()->loops().loops.front().corners.size();
  window->set_chord_error(0.05);
  const std::size_t fine = window->loops()->loops().loops.front().corners.size();
  EXPECT_GT(fine, coarse);
  EXPECT_EQ(window->corners()->rings().front()->rowCount(), static_cast<int>(fine));
  EXPECT_NEAR(properties().area, std::numbers::pi * 0.09, 0.09 * 1e-3);
}

TEST_F(Window, UnitsTheReaderWillNotGuessAreAsked) {
  // Inches: a metric drawing with an imperial template's header, often.
  ASSERT_TRUE(window->import_file(file("in.dxf", dxf(polyline(kL), 1))));
  ASSERT_EQ(units_asked.size(), 1u);
  EXPECT_NEAR(properties().area, 0.1836 * 100, 1e-12);  // answered: centimetres
  units_answer = std::nullopt;
  const CornerTexts before = window->corners()->rings().front()->corners();
  EXPECT_FALSE(window->import_file(file("in2.dxf", dxf(polyline(kL), 1))));
  EXPECT_EQ(window->corners()->rings().front()->corners(), before);
}

struct HostileFile {
  const char* name;
  QByteArray bytes;
  const char* chinese;  // a part of the message
  friend void PrintTo(const HostileFile& h, std::ostream* os) { *os << h.name; }
};

class HostileFiles : public Window, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileFiles, AreRefusedWithTheirReasonAndLeaveTheCornersAlone) {
  type_outline("0 0\n600 0\n600 180\n");
  const CornerTexts before = window->corners()->rings().front()->corners();
  window->set_limits({.line_length = 65536, .vertices = 100, .entities = 100});
  const HostileFile& h = GetParam();
  EXPECT_FALSE(window->import_file(file("hostile.dxf", h.bytes)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports.front().text.indexOf(QString::fromUtf8(h.chinese)), -1)
      << reports.front().text.toStdString();
  EXPECT_EQ(window->corners()->rings().front()->corners(), before);
}

QByteArray many_squares(int count) {
  std::string entities;
  for (int k = 0; k < count; ++k) {
    entities += polyline({{k * 20.0, 0}, {k * 20.0 + 10, 0}, {k * 20.0 + 10, 10}, {k * 20.0, 10}});
  }
  return dxf(entities);
}

INSTANTIATE_TEST_SUITE_P(
    Dxf, HostileFiles,
    ::testing::Values(
        HostileFile{"Binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0\x01\x02", 24), "二进制 DXF"},
        HostileFile{"Empty", QByteArray(), "文件是空的"},
        HostileFile{"Truncated", dxf(polyline(kL)).left(120), "文件不完整"},
        HostileFile{"TooLarge", many_squares(120), "图纸过大"},
        HostileFile{"OpenPolylinesOnly", dxf(polyline(kL, false)), "没有闭合的环"},
        HostileFile{"CoordinatesOf1e300",
                    dxf("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n1e300\n20\n0\n10\n0\n20\n1e300\n"
                        "10\n0\n20\n0\n"),
                    "超出 ±1e12 mm"},
        HostileFile{"SelfIntersectingOnly", dxf(polyline({{0, 0}, {600, 600}, {600, 0}, {0, 300}})),
                    "自相交"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, AFolderIsNoDrawing) {
  EXPECT_FALSE(window->import_file(dir.path()));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports.front().text.indexOf("不是普通文件"), -1);
}

TEST_F(Window, CancelStopsTheReadingAndChangesNothing) {
  // Some megabytes, read in chunks: the cancel lands long before the end.
  std::string entities;
  for (int k = 0; k < 100000; ++k) entities += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
  const QString path = file("big.dxf", dxf(entities + polyline(kL)));
  window->set_progress_delay(0);
  QTimer::singleShot(0, window, [this] {
    if (auto* progress = window->findChild<QProgressDialog*>("reading")) progress->cancel();
  });
  EXPECT_FALSE(window->import_file(path));
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(window->corners()->rings().front()->corners().empty());
  EXPECT_EQ(window->loops()->rowCount(), 0);
  // And the same file read to its end.
  ASSERT_TRUE(window->import_file(path));
  EXPECT_NEAR(properties().area, 0.1836, 1e-15);
}

TEST_F(Window, AFileByAnotherWriterWithAChineseLayerName) {
  const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  const QString path = dir.filePath("ezdxf.dxf");
  QProcess p;
  p.start(python.isEmpty() ? QStringLiteral("python3") : python,
          {"-c",
           "import sys, ezdxf\n"
           "doc = ezdxf.new('R2000')\n"
           "doc.header['$INSUNITS'] = 4\n"
           "doc.layers.add('柱截面')\n"
           "msp = doc.modelspace()\n"
           "msp.add_lwpolyline([(1000, 2000), (1600, 2000), (1600, 2180), (1180, 2180), "
           "(1180, 2600), (1000, 2600)], close=True, dxfattribs={'layer': '柱截面'})\n"
           "msp.add_circle((1090, 2090), 40, dxfattribs={'layer': '柱截面'})\n"
           "doc.saveas(sys.argv[1])\n",
           path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) GTEST_SKIP() << "python3-ezdxf missing";
  ASSERT_TRUE(window->import_file(path));
  EXPECT_EQ(window->loops()->index(0, LoopModel::Layer).data().toString(), "柱截面");
  EXPECT_EQ(window->loops()->chosen().size(), 2u);
  EXPECT_EQ(window->corners()->rings().size(), 2u);
  // The outline from its lower left corner, as the tables take it.
  EXPECT_EQ(rows_of(*window->corners()->rings().front()).front(), "0|0");
  // Less the circle as its chords make it.
  const double hole = window->loops()->loops().loops[1].area;
  EXPECT_NEAR(hole, std::numbers::pi * 1600, std::numbers::pi * 1600 * 0.02);
  EXPECT_NEAR(properties().area, 0.1836 - hole / 1e6, 1e-12);
}

TEST_F(Window, ClosingWithTypedCornersAsksFirst) {
  window->show();
  EXPECT_TRUE(window->close());  // nothing typed: no question
  EXPECT_TRUE(close_asked.empty());
  window->show();
  type_outline("0 0\n1 0\n1 1\n");
  EXPECT_FALSE(window->close());
  EXPECT_EQ(close_asked.size(), 1u);
  EXPECT_TRUE(window->isVisible());
  // Saved, the window closes without a question.
  EXPECT_EQ(window->save_corners_to(dir.filePath("t.csv")), "");
  EXPECT_TRUE(window->close());
  EXPECT_EQ(close_asked.size(), 1u);
  window->show();
  type_outline("2 2\n");
  close_answer = SaveAnswer::save;  // to the file it was saved to
  EXPECT_TRUE(window->close());
  CustomSectionWindow again(nullptr, nullptr, nullptr);
  EXPECT_EQ(again.open_corners_from(dir.filePath("t.csv")), "");
  EXPECT_EQ(rows_of(*again.corners()->rings().front()), (QStringList{"2|2", "1|0", "1|1"}));
}

TEST_F(Window, CornersSavedAsAScheduleRowOpenAgainExactly) {
  type_outline("0 0\n600.1 0\n600.1 180\n180 180\n180 600\n0 600\n");
  window->add_hole();
  window->corners()->rings()[1]->paste(0, "50 50\n50 100\n100 100\n100 50\n");
  const QString path = dir.filePath("kz1.csv");
  ASSERT_EQ(window->save_corners_to(path), "");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            "shape,outline,hole1\n"
            "polygon,\"0,0 600.1,0 600.1,180 180,180 180,600 0,600\",\"50,50 50,100 100,100 "
            "100,50\"\n");
  EXPECT_FALSE(window->corners()->undo_stack()->canRedo());
  CustomSectionWindow opened(nullptr, nullptr, nullptr);
  ASSERT_EQ(opened.open_corners_from(path), "");
  EXPECT_EQ(rows_of(*opened.corners()->rings()[0]), rows_of(*window->corners()->rings()[0]));
  EXPECT_EQ(rows_of(*opened.corners()->rings()[1]), rows_of(*window->corners()->rings()[1]));
  EXPECT_EQ(opened.section().evaluation.properties->Ix, properties().Ix);
  // What is no such file is said.
  EXPECT_NE(opened.open_corners_from(file("x.csv", "id,shape\nKZ1,L\n")).indexOf("outline"), -1);
  EXPECT_NE(window->save_corners_to("/dev/null"), "");
}

TEST(SheetId, IsTheFileWithoutItsExtensionOrTheRowsId) {
  EXPECT_EQ(sheet_id(QStringLiteral("未命名")), "");
  EXPECT_EQ(sheet_id(QStringLiteral("corners1.csv")), "corners1");
  EXPECT_EQ(sheet_id(QStringLiteral("T.DXF")), "T");
  EXPECT_EQ(sheet_id(QStringLiteral("KZ3.1")), "KZ3.1");
}

// Printed or exported from the 自定义截面 window, the sheet is its details
// window's: named by the file the corners were saved to (it said 未命名),
// under the project's name (left blank), with the pages of the bars typed
// there (left out).
TEST_F(Window, ItsSheetIsItsDetailsWindowsNamedByItsFile) {
  type_outline("0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  ASSERT_EQ(window->save_corners_to(dir.filePath("KZ7.csv")), "");
  EXPECT_EQ(window->section().details->id, "KZ7");
  const QString project = sheet_project();
  set_sheet_project(QStringLiteral("某住宅楼"));
  window->show_details();
  auto* details = window->findChild<DetailsWindow*>();
  ASSERT_TRUE(details);
  ReinforcementPanel* panel = details->reinforcement()->panel();
  for (const auto& [key, grade] : {std::pair{RcKey::Concrete, "C30"}, {RcKey::Steel, "HRB400"}}) {
    auto* box = qobject_cast<QComboBox*>(panel->field(key));
    box->setCurrentIndex(box->findData(QString::fromUtf8(grade)));
  }
  qobject_cast<QLineEdit*>(panel->field(RcKey::Bars))->setText("12C20");
  ASSERT_EQ(details->reinforcement()->bars().size(), 12u);
  const QString pdf = dir.filePath("k.pdf");
  ASSERT_EQ(window->export_pdf_to(pdf), "");
  set_sheet_project(project);
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("某住宅楼")) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains("KZ7")) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains("12C20")) << pages[1].toStdString();
}

// Undoing an import gives back the corners before with their name: the
// title, the sheet's 构件编号 and the list of the drawing's loops went on
// naming the drawing. Redone, they name it again.
TEST_F(Window, UndoingAnImportGivesBackTheNameBefore) {
  type_outline("0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  ASSERT_EQ(window->save_corners_to(dir.filePath("KZ1.csv")), "");
  ASSERT_TRUE(window->import_file(file("t.dxf", dxf(polyline({{0, 0},
                                                              {200, 0},
                                                              {200, 400},
                                                              {450, 400},
                                                              {450, 600},
                                                              {-250, 600},
                                                              {-250, 400},
                                                              {0, 400}})))));
  auto* loops = window->findChild<QTableView*>("loops");
  const auto named = [&](const char* title, const char* id, bool listed) {
    EXPECT_TRUE(window->windowTitle().contains(QString::fromUtf8(title)))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->section().details->id, id);
    EXPECT_EQ(loops->isVisibleTo(window), listed);
  };
  named("t.dxf", "t", true);
  window->corners()->undo_stack()->undo();
  named("KZ1.csv", "KZ1", false);
  EXPECT_NEAR(properties().area, 0.1836, 1e-15);
  window->corners()->undo_stack()->redo();
  named("t.dxf", "t", true);
}

TEST_F(Window, WritesItsSheetAndItsDrawing) {
  type_outline("0 0\n600 0\n600 180\n180 180\n180 600\n0 600\n");
  EXPECT_EQ(window->export_pdf_to(dir.filePath("l.pdf")), "");
  QFile pdf(dir.filePath("l.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  EXPECT_EQ(window->export_dxf_to(dir.filePath("l.dxf")), "");
  // The drawing it wrote reads back as the section.
  const auto read = cad::read_dxf(std::filesystem::path(dir.filePath("l.dxf").toStdString()));
  ASSERT_TRUE(std::holds_alternative<cad::DxfDrawing>(read));
  const cad::DxfLoops loops = cad::find_loops(std::get<cad::DxfDrawing>(read));
  ASSERT_FALSE(loops.loops.empty());
  EXPECT_NEAR(loops.loops.front().area, 183600, 1e-6);
  // A device is refused, never replaced.
  EXPECT_NE(window->export_pdf_to("/dev/null"), "");
  // The details window of any section shows it, and follows the corners.
  window->show_details();
  auto* details = window->findChild<DetailsWindow*>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->section()->title, "自定义截面");
  EXPECT_EQ(details->section()->findings.front().text.rfind("外轮廓按L型截面检查", 0), 0u);
  window->corners()->rings().front()->setData(window->corners()->rings().front()->index(1, 0),
                                              "700", Qt::EditRole);
  EXPECT_DOUBLE_EQ(details->section()->properties->area, properties().area);
  window->corners()->undo_stack()->undo();
  window->copy();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("面积\tA\t0.18")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("L1/T1")) << copied.toStdString();
}

TEST_F(Gui, ADrawingOnTheCommandLineOpensInACustomSectionWindow) {
  EXPECT_TRUE(is_drawing_file("柱.DXF"));
  EXPECT_TRUE(is_drawing_file("a.dxf"));
  EXPECT_FALSE(is_drawing_file("a.csv"));
  EXPECT_FALSE(is_drawing_file("dxf"));
  QTemporaryDir dir;
  const QString path = dir.filePath("l.dxf");
  ASSERT_FALSE(cad::export_section_dxf(std::filesystem::path(path.toStdString()), kLShape, {}));
  CustomSectionWindow* window = main.open_custom_section(path);
  ASSERT_EQ(main.custom_sections(), std::vector<CustomSectionWindow*>{window});
  EXPECT_TRUE(window->windowTitle().startsWith("自定义截面 — l.dxf"));
  EXPECT_TRUE(window->section().ok());
  click(&main, "自定义截面");
  EXPECT_EQ(main.custom_sections().size(), 2u);
  for (CustomSectionWindow* w : main.custom_sections()) w->close();
  settle();
  EXPECT_TRUE(main.custom_sections().empty());
}

}  // namespace
}  // namespace kolbrant::app
