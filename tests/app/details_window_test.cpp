#include "app/details_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>

#include "app/section_sheet.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using enum Field;
using testing::Gui;

// The text the table shows for a symbol, and its full value as the tooltip.
QString shown_value(DetailsWindow* d, const QString& symbol, int role = Qt::DisplayRole) {
  auto* table = d->findChild<QTableView*>("properties");
  const QAbstractItemModel* model = table->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, 1).data().toString() == symbol)
      return model->index(row, 2).data(role).toString();
  }
  return "no row " + symbol;
}

TEST_F(Gui, DetailsOpenWithCtrlDFollowEveryComputeAndCopyInBothFormats) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  click(w, "计算");
  // Shortcuts reach the active window only.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
  QTest::keyClick(w, Qt::Key_D, Qt::ControlModifier);
  DetailsWindow* d = w->details();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle(), "截面详情 — L型截面");
  EXPECT_EQ(shown_value(d, "A"), "0.1836");
  EXPECT_EQ(shown_value(d, "i_min"), "119.08");  // the least radius, against ix = iy = 171.58
  EXPECT_EQ(d->findChild<QListWidget*>("findings")->count(), 6);

  // A second Compute: the same window follows it.
  w->field(TL1)->setText("800");
  click(w, "计算");
  EXPECT_EQ(w->details(), d);
  EXPECT_EQ(shown_value(d, "A"), w->field(A)->text());
  const QString area = shown_value(d, "A");
  // A failed one leaves the last good section.
  w->field(TT1)->setText("abc");
  click(w, "计算");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(shown_value(d, "A"), area);
  EXPECT_EQ(d->section()->origin->fields.text(TL1), "800");

  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
  QApplication::clipboard()->clear();
  QTest::keyClick(d, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->hasText());
  ASSERT_TRUE(copied->hasHtml());
  // Full precision in both: the principal moment as the core has it, not as shown.
  const QString I2 = shown_value(d, "I2", Qt::ToolTipRole);
  EXPECT_GT(I2.size(), 10) << I2.toStdString();
  EXPECT_TRUE(copied->text().contains("\tI2\t" + I2 + "\tm⁴\n")) << copied->text().toStdString();
  EXPECT_TRUE(copied->html().contains("<td>" + I2 + "</td>"));
  EXPECT_TRUE(copied->text().contains("肢厚 180 mm"));
}

TEST_F(Gui, DetailsOfInputsThatDescribeNoRealSectionNameTheFlawAndShowNoOutlineProperty) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  w->field(TL1)->setText("100");  // T2 > L1
  click(w, "计算");
  click(w, "详细");
  DetailsWindow* d = w->details();
  ASSERT_NE(d, nullptr);
  auto* message = d->findChild<QLabel*>("message");
  EXPECT_TRUE(message->isVisibleTo(d));
  EXPECT_TRUE(message->text().contains("T2 大于 L1"));
  EXPECT_EQ(shown_value(d, "A"), "0.0936");  // the window's own result, computed as written
  EXPECT_EQ(shown_value(d, "Ixy"), "—");
  EXPECT_EQ(shown_value(d, "I2"), "—");
}

TEST_F(Gui, DetailsOfAShapeOutsideTheRulesSayNotCovered) {
  click(&main, "I");
  CalculatorWindow* w = main.calculator(kIShape);
  click(w, "计算");
  click(w, "详细");
  auto* findings = w->details()->findChild<QListWidget*>("findings");
  ASSERT_EQ(findings->count(), 1);
  EXPECT_TRUE(findings->item(0)->text().contains("不适用"));
}

// The drawing for CAD: the action is there, writes a real section and, for
// one whose inputs describe none, is not offered, names the flaw and leaves
// no file.
TEST_F(Gui, DetailsExportTheSectionAsDxfAndRefuseAFlawedOne) {
  click(&main, "Z");
  CalculatorWindow* w = main.calculator(kZShape);
  click(w, "计算");
  click(w, "详细");
  DetailsWindow* d = w->details();
  ASSERT_NE(d, nullptr);
  auto* action = d->findChild<QPushButton*>("导出 DXF…");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isEnabled());

  QTemporaryDir dir;
  const QString drawing = dir.filePath("z.dxf");
  EXPECT_EQ(d->export_dxf(drawing), QString());
  QFile file(drawing);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray dxf = file.readAll();
  EXPECT_TRUE(dxf.contains("LWPOLYLINE") || dxf.contains("POLYLINE"));
  EXPECT_TRUE(dxf.contains("DIMENSION"));
  EXPECT_TRUE(dxf.trimmed().endsWith("EOF"));

  w->field(TT3)->setText("700");  // the web wider than the flanges
  click(w, "计算");
  EXPECT_FALSE(action->isEnabled()) << "not offered for a flawed section";
  EXPECT_TRUE(action->toolTip().contains("T3 大于 L1")) << action->toolTip().toStdString();
  const QString refused = dir.filePath("flawed.dxf");
  EXPECT_TRUE(d->export_dxf(refused).contains("T3 大于 L1"))
      << d->export_dxf(refused).toStdString();
  EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(Gui, DetailsServeTheKeyboardAndCopyFifteenDigitsEqualForEqualValues) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  click(w, "计算");
  click(w, "详细");
  DetailsWindow* d = w->details();
  ASSERT_NE(d, nullptr);
  auto* table = d->findChild<QTableView*>("properties");
  auto* findings = d->findChild<QListWidget*>("findings");
  EXPECT_EQ(table->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_EQ(findings->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  // Every row in sight.
  EXPECT_GE(table->minimumHeight(),
            table->model()->rowCount() * table->verticalHeader()->defaultSectionSize());

  // The equal-leg L: ix and iy the same 15 digits, as kolbrant-calc writes them.
  table->selectAll();
  const QStringList lines = d->selected_text().split('\n');
  QString ix, iy;
  for (const QString& line : lines) {
    const QStringList cells = line.split('\t');
    if (cells.value(0) == "ix") ix = cells.value(1);
    if (cells.value(0) == "iy") iy = cells.value(1);
  }
  EXPECT_EQ(ix, "171.582296374264");
  EXPECT_EQ(ix, iy);
  EXPECT_FALSE(d->selected_text().contains("0.008206920000000001"));

  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
}

// The cross at its defaults has I1 = I2: θ is 0 with a note, and its mark
// comes after the unit everywhere the row is written, never between the
// number and its unit.
TEST_F(Gui, TheNoteMarkOfThetaFollowsItsUnitInTheTableTheCopiesAndTheSheet) {
  main.十_Click();
  CalculatorWindow* w = main.calculator(kCrossShape);
  ASSERT_NE(w, nullptr);
  click(w, "计算");
  click(w, "详细");
  DetailsWindow* d = w->details();
  ASSERT_NE(d, nullptr);
  auto* table = d->findChild<QTableView*>("properties");
  const QAbstractItemModel* model = table->model();
  int theta = -1;
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, 1).data().toString() == "θ") theta = row;
  }
  ASSERT_GE(theta, 0);
  EXPECT_EQ(model->index(theta, 2).data().toString(), "0");
  EXPECT_EQ(model->index(theta, 3).data().toString(), "° *");

  table->selectRow(theta);
  EXPECT_EQ(d->selected_text(), "θ\t0\t° *");
  const QString tsv = as_tsv(*d->section());
  EXPECT_TRUE(tsv.contains("\tθ\t0\t° *\n")) << tsv.toStdString();
  EXPECT_TRUE(tsv.contains("* θ：因 I1 = I2，任一轴均为主轴，取 0°。")) << tsv.toStdString();
  EXPECT_TRUE(as_html(*d->section()).contains("<td>0</td><td>° *</td>"));
  // A row without a note keeps its bare unit.
  EXPECT_TRUE(tsv.contains("\tA\t")) << tsv.toStdString();
  EXPECT_FALSE(tsv.contains("m² *"));
}

// The details window belongs to its calculator (in front of it, closed with
// it) without being its child: the calculator's style sheet for its frames
// does not reach it. Its table and findings are painted from one layout of
// each text: every value shows whole, and a failing finding stays red.
TEST_F(Gui, DetailsBelongToTheirCalculatorOutsideItsStyleSheetAndPaintEveryTextAsGiven) {
  click(&main, "L");
  CalculatorWindow* w = main.calculator(kLShape);
  w->field(TT1)->setText("150");  // a leg thinner than JGJ 149's 200 mm
  click(w, "计算");
  click(w, "详细");
  QPointer<DetailsWindow> d = w->details();
  ASSERT_FALSE(d.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  EXPECT_NE(w->style(), QApplication::style());  // the calculator's own sheet
  auto* table = d->findChild<QTableView*>("properties");
  auto* findings = d->findChild<QListWidget*>("findings");
  EXPECT_EQ(d->style(), QApplication::style());
  EXPECT_EQ(table->style(), QApplication::style());
  ASSERT_NE(d->windowHandle(), nullptr);
  EXPECT_EQ(d->windowHandle()->transientParent(), w->windowHandle());

  const QAbstractItemModel* model = table->model();
  const QFontMetrics metrics(table->font());
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column + 1 < model->columnCount(); ++column) {  // the last stretches
      const QString text = model->index(row, column).data().toString();
      EXPECT_GE(table->columnWidth(column), metrics.horizontalAdvance(text))
          << "row " << row << " column " << column << ": " << text.toStdString();
    }
  }

  int failing = -1;
  for (int i = 0; i < findings->count(); ++i) {
    if (findings->item(i)->foreground().color() == QColor(0xb0, 0x00, 0x00)) failing = i;
  }
  ASSERT_GE(failing, 0);
  const QImage shown =
      findings->viewport()->grab(findings->visualItemRect(findings->item(failing))).toImage();
  int red = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      if (c.red() > 120 && c.green() < 60 && c.blue() < 60) ++red;
    }
  }
  EXPECT_GT(red, 20);

  w->close();  // the close box: the calculator goes, and its details with it
  settle();
  EXPECT_TRUE(d.isNull());
}

}  // namespace
}  // namespace kolbrant::app
