// The schedule window's files: every encoding read and written back byte for
// byte, the question before a character the encoding cannot hold, the Excel
// workbook read back by an independent reader, and files written whole with
// their permissions and links as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/qs.h"
#include "app/schedule_window.h"
#include "app/xlsx_export.h"
#include "calc/csv.h"
#include "gui_fixture.h"
#include "support/csv_fixture.h"
#include "support/schedule_files.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;
using kolbrant::testing::ScheduleFile;

std::string read(const QString& path) { return kolbrant::testing::bytes_of(path.toStdString()); }

QString copy_of(const ScheduleFile& file, const QTemporaryDir& dir) {
  const QString copy = dir.filePath(QString::fromUtf8(file.name));
  EXPECT_TRUE(QFile::copy(qs(kolbrant::testing::schedule_path(file)), copy));
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return copy;
}

QString format_shown(ScheduleWindow* schedule) {
  return schedule->findChild<QLabel*>(QStringLiteral("format"))->text();
}

class WindowEncoding : public Gui, public ::testing::WithParamInterface<ScheduleFile> {};

// Opened, computed, saved unchanged byte for byte, and edited in one cell
// with every other byte kept.
TEST_P(WindowEncoding, AFileIsReadAndSavedInItsOwnEncodingByteForByte) {
  const ScheduleFile& file = GetParam();
  QTemporaryDir dir;
  const QString path = copy_of(file, dir);
  const std::string bytes = read(path);
  ScheduleWindow* schedule = main.open_schedule(path);
  ASSERT_TRUE(reports.empty()) << reports[0].text.toStdString();
  const ScheduleModel& model = *schedule->model();
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.failed_rows(), 0);
  EXPECT_EQ(model.header()[2], "截面形状");
  EXPECT_EQ(model.text(1, 2), "十");
  EXPECT_EQ(model.text(1, model.column_named("x")), "对称");
  EXPECT_TRUE(format_shown(schedule).startsWith(qs(std::string(encoding_name(file.encoding)))))
      << format_shown(schedule).toStdString();

  ASSERT_TRUE(schedule->save_to(path));
  EXPECT_EQ(read(path), bytes);
  schedule->model()->set_cell(1, model.column_named("备注"), kolbrant::testing::kEditedNote);
  ASSERT_TRUE(schedule->save_to(path));
  EXPECT_EQ(read(path), kolbrant::testing::edited_bytes(file));
  EXPECT_TRUE(reports.empty());
  schedule->close();
  settle();
}

INSTANTIATE_TEST_SUITE_P(Files, WindowEncoding,
                         ::testing::ValuesIn(kolbrant::testing::kScheduleFiles),
                         kolbrant::testing::file_name);

// A file as a person or a spreadsheet writes it: quotes nothing needs, a bare
// quote, empty lines, no line end at its end. Saved, each line is as it was
// with the results after it; an edited cell changes alone; a row added after
// the last is a record of its own.
TEST_F(Gui, AFileKeepsTheFormItWasWrittenInThroughSavesAndEdits) {
  QTemporaryDir dir;
  const QString path = dir.filePath("form.csv");
  const std::vector<std::string> lines = {"\"id\",shape,TL1,note", "", "KZ1,\"L\",700,12\"",
                                          "KZ2,T,\"800\",\"\"",    "", "KZ3,L,600,a"};
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(text));
  }
  ScheduleWindow* schedule = main.open_schedule(path);
  ASSERT_TRUE(reports.empty()) << reports[0].text.toStdString();
  ScheduleModel& model = *schedule->model();
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.cell(0, 3), "12\"");
  // Each saved line: the line as it was, then its results (none for an empty one).
  const auto expect_kept = [&](const std::vector<std::string>& was) {
    const std::string saved = read(path);
    std::vector<std::string> now;
    for (std::size_t at = 0, end; at <= saved.size(); at = end + 1) {
      end = std::min(saved.find('\n', at), saved.size());
      now.push_back(saved.substr(at, end - at));
    }
    ASSERT_EQ(now.size(), was.size()) << saved;
    for (std::size_t i = 0; i < was.size(); ++i) {
      if (was[i].empty()) {
        EXPECT_EQ(now[i], "") << i;
      } else {
        EXPECT_TRUE(now[i].starts_with(was[i] + ",")) << now[i];
      }
    }
  };
  ASSERT_TRUE(schedule->save_to(path));
  expect_kept(lines);
  ASSERT_TRUE(model.set_cell(0, model.column_named("TL1"), "750"));
  ASSERT_TRUE(model.set_cell(1, model.column_named("note"), "x"));
  ASSERT_TRUE(schedule->save_to(path));
  std::vector<std::string> edited = lines;
  edited[2] = "KZ1,\"L\",750,12\"";
  edited[3] = "KZ2,T,\"800\",x";
  expect_kept(edited);
  ASSERT_TRUE(model.insertRows(3, 1));
  ASSERT_TRUE(model.set_cell(3, model.column_named("shape"), "L"));
  ASSERT_TRUE(model.set_cell(3, model.column_named("TL1"), "600"));
  ASSERT_TRUE(schedule->save_to(path));
  edited.push_back(",L,600,");
  edited.push_back("");  // a new row ends as the file's rows do
  expect_kept(edited);
  EXPECT_TRUE(reports.empty());
  schedule->close();
  settle();
}

// A file whose results take its header past a record's limits opens, but
// is not saved: the saved file could not be opened again.
TEST_F(Gui, AScheduleItsResultsTakePastARecordsLimitsIsNotSaved) {
  QTemporaryDir dir;
  std::string wide = "id,shape,TL1";
  for (int i = 0; i < 9990; ++i) wide += ",c" + std::to_string(i);
  const QString path = dir.filePath("wide.csv");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(wide + "\nK1,L,600\n"));
  }
  ScheduleWindow* schedule = main.open_schedule(path);
  ASSERT_TRUE(reports.empty()) << reports[0].text.toStdString();
  const QString saved = dir.filePath("saved.csv");
  EXPECT_FALSE(schedule->save_to(saved));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.contains("第 1 行")) << reports[0].text.toStdString();
  EXPECT_TRUE(reports[0].text.contains("10000")) << reports[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(saved)) << "nothing written";
  schedule->close();
  settle();
}

TEST_F(Gui, ACharacterTheEncodingCannotHoldIsAQuestionBeforeSaving) {
  QTemporaryDir dir;
  const QString path = copy_of(kolbrant::testing::kScheduleFiles[2], dir);  // GBK
  const std::string bytes = read(path);
  ScheduleWindow* schedule = main.open_schedule(path);
  std::vector<QString> asked;
  bool utf8 = false;
  schedule->set_encoding_question([&](QWidget*, const QString& question) {
    asked.push_back(question);
    return utf8;
  });
  const int note = schedule->model()->column_named("备注");
  schedule->model()->set_cell(2, note, "\xF0\x9F\x98\x80 边柱");  // 😀 边柱

  EXPECT_FALSE(schedule->save_to(path)) << "cancelled";
  ASSERT_EQ(asked.size(), 1u);
  for (const char* part : {"GBK", "第 3 行", "备注", "U+1F600"}) {
    EXPECT_TRUE(asked[0].contains(QString::fromUtf8(part))) << asked[0].toStdString();
  }
  EXPECT_EQ(read(path), bytes) << "nothing written";
  EXPECT_TRUE(format_shown(schedule).startsWith("GBK"));

  utf8 = true;
  EXPECT_TRUE(schedule->save_to(path));
  const std::string saved = read(path);
  EXPECT_EQ(saved.substr(0, 3), kByteOrderMark);
  EXPECT_NE(saved.find("\xF0\x9F\x98\x80 边柱"), std::string::npos);
  EXPECT_TRUE(format_shown(schedule).startsWith("UTF-8 BOM"));
  EXPECT_TRUE(reports.empty());
  schedule->close();
  settle();
}

// Cells as xlsx2csv, an independent reader, gives them back, sheet by sheet.
std::vector<std::vector<std::string>> sheet(const QString& workbook, int number) {
  QProcess xlsx2csv;
  // Numbers as the workbook holds them, not rounded to six places.
  xlsx2csv.start(QStringLiteral("xlsx2csv"),
                 {QStringLiteral("--ignore-formats=float"), QStringLiteral("-s"),
                  QString::number(number), workbook});
  EXPECT_TRUE(xlsx2csv.waitForFinished(60000));
  EXPECT_EQ(xlsx2csv.exitCode(), 0) << xlsx2csv.readAllStandardError().toStdString();
  return kolbrant::testing::records_of(xlsx2csv.readAllStandardOutput().toStdString());
}

bool have_xlsx2csv() {
  return !QStandardPaths::findExecutable(QStringLiteral("xlsx2csv")).isEmpty();
}

TEST_F(Gui, TheWorkbookOfAGbkScheduleReadsBackWithItsChineseHeader) {
  if (!have_xlsx2csv()) GTEST_SKIP() << "xlsx2csv is not installed (scripts/test installs it)";
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule(copy_of(kolbrant::testing::kScheduleFiles[2], dir));
  const QString workbook = dir.filePath(QStringLiteral("柱表.xlsx"));
  ASSERT_TRUE(schedule->export_to(workbook));
  const auto cells = sheet(workbook, 1);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(cells[0].begin(), cells[0].begin() + 8),
            (std::vector<std::string>{"编号", "楼层", "截面形状", "L1", "L2", "T1", "T2", "备注"}));
  EXPECT_EQ(cells[2][2], "十");
  EXPECT_EQ(cells[2][9], "对称");
  EXPECT_EQ(cells[3][7], "边柱, 轴 A/1");
  EXPECT_TRUE(reports.empty());
  schedule->close();
  settle();
}

std::string rows_of_l(int rows) {
  std::string csv = "id,shape,TL1,note\n";
  for (int r = 1; r <= rows; ++r) csv += "KZ" + std::to_string(r) + ",L,600,\n";
  return csv;
}

void load(ScheduleModel& model, const std::string& csv) {
  std::istringstream in(csv);
  ASSERT_TRUE(model.load(in));
}

// A sheet holds 1,048,576 rows; with the limit lowered to ten, 25 rows take
// three sheets, each with the header, and every row is there.
TEST_F(Gui, RowsBeyondASheetGoOnFurtherSheetsEveryRowPresent) {
  if (!have_xlsx2csv()) GTEST_SKIP() << "xlsx2csv is not installed (scripts/test installs it)";
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule();
  load(*schedule->model(), rows_of_l(25));
  const QString workbook = dir.filePath(QStringLiteral("long.xlsx"));
  XlsxOptions options;
  options.rows_per_sheet = 10;
  ASSERT_TRUE(schedule->export_to(workbook, options));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].warning);
  EXPECT_TRUE(reports[0].text.contains("3 张工作表")) << reports[0].text.toStdString();
  std::vector<std::string> ids;
  for (int s = 1; s <= 3; ++s) {
    const auto cells = sheet(workbook, s);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0][0], "id") << "sheet " << s;
    EXPECT_LE(cells.size(), 10u);
    for (std::size_t r = 1; r < cells.size(); ++r) ids.push_back(cells[r][0]);
  }
  ASSERT_EQ(ids.size(), 25u);
  for (int r = 0; r < 25; ++r)
    EXPECT_EQ(ids[static_cast<std::size_t>(r)], "KZ" + std::to_string(r + 1));
  schedule->close();
  settle();
}

// The texts of a sheet's cells as its XML holds them, read by Python's own
// XML parser, which refuses what XML cannot hold (xlsx2csv keeps only the
// end of a long cell).
// What a Python script prints about a workbook (its sys.argv[1]), with the
// XML parser at hand.
QByteArray python_on(const QString& workbook, const QString& script) {
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                               "ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main}'\n") +
                    script,
                workbook});
  EXPECT_TRUE(python.waitForFinished(60000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return python.readAllStandardOutput();
}

std::vector<std::string> sheet_texts(const QString& workbook) {
  const QByteArray out = python_on(
      workbook,
      QStringLiteral("sheet = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml')\n"
                     "for t in ET.fromstring(sheet).iter(ns + 't'):\n"
                     "    sys.stdout.buffer.write((t.text or '').encode('utf-8') + b'\\0')\n"));
  std::vector<std::string> texts;
  for (const QByteArray& text : out.split('\0')) texts.push_back(text.toStdString());
  texts.pop_back();  // after the last NUL
  return texts;
}

// Printed, a schedule with its results runs some 46 columns: one page wide
// put them at a quarter of their size. As many pages wide as hold about 16
// columns each, the first column and the header row repeated on every page,
// a row followed across before going down.
TEST_F(Gui, TheWorkbookPrintsLegiblyOverPagesAcross) {
  if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP();
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule();
  load(*schedule->model(), rows_of_l(3));
  const QString workbook = dir.filePath(QStringLiteral("print.xlsx"));
  ASSERT_TRUE(schedule->export_to(workbook));
  const QByteArray printed = python_on(
      workbook,
      QStringLiteral("book = zipfile.ZipFile(sys.argv[1])\n"
                     "setup = ET.fromstring(book.read('xl/worksheets/sheet1.xml')).find(ns + "
                     "'pageSetup')\n"
                     "names = ET.fromstring(book.read('xl/workbook.xml')).iter(ns + "
                     "'definedName')\n"
                     "titles = [n.text for n in names if n.get('name') == '_xlnm.Print_Titles']\n"
                     "print(setup.get('fitToWidth'), setup.get('pageOrder'), "
                     "setup.get('orientation'), titles)\n"));
  const int columns = schedule->model()->columnCount();
  ASSERT_GT(columns, 16);
  const QString expected =
      QStringLiteral("%1 overThenDown landscape [\"'柱表'!$A:$A,'柱表'!$1:$1\"]\n")
          .arg((columns + 15) / 16);
  EXPECT_EQ(QString::fromUtf8(printed), expected);
  schedule->close();
  settle();
}

// A cell longer than a sheet's cell is cut with "…" and named; text no
// workbook can hold is replaced; the format's own escapes stay text.
TEST_F(Gui, TheWorkbookSaysWhatItCutAndHoldsOnlyWhatXmlCan) {
  if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP();
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule();
  ScheduleModel& model = *schedule->model();
  load(model, "id,shape,note\nKZ1\nKZ2\nKZ3\n");  // no shape: failed rows, texts only
  model.set_cell(0, 2, std::string(40000, 'x'));
  model.set_cell(1, 2,
                 "a\xEF\xBF\xBE"
                 "b\x1B");  // U+FFFE, no character of XML, and ESC
  model.set_cell(2, 2, "_x0041_");
  const QString workbook = dir.filePath(QStringLiteral("cut.xlsx"));
  ASSERT_TRUE(schedule->export_to(workbook));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].warning);
  EXPECT_TRUE(reports[0].text.contains("第 1 行有格超过")) << reports[0].text.toStdString();
  EXPECT_TRUE(reports[0].text.contains("第 2 行有工作簿不能保存的字符"));
  const std::vector<std::string> texts = sheet_texts(workbook);
  const auto has = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has(std::string(kCellCharacters - 1, 'x') + "…"));
  EXPECT_TRUE(
      has("a\xEF\xBF\xBD"
          "b_x001B_"))
      << "ESC as the format writes it";
  EXPECT_TRUE(has("_x005F_x0041_"));
  schedule->close();
  settle();
}

TEST(SheetText, EscapesTheFormatsOwnEscapesAndCutsOnACharacter) {
  struct Case {
    std::string text, sheet;
    bool cut, replaced;
  };
  const std::string kJi = "\xF0\xA0\xAE\xB7";  // two UTF-16 units
  const Case cases[] = {
      {"plain 十", "plain 十", false, false},
      {"_x0041_ and _x41_", "_x005F_x0041_ and _x41_", false, false},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte", false, true},
      {std::string(kCellCharacters, 'a'), std::string(kCellCharacters, 'a'), false, false},
      {std::string(kCellCharacters - 2, 'a') + kJi + "b",
       std::string(kCellCharacters - 2, 'a') + "…", true, false},
  };
  for (const Case& c : cases) {
    bool cut = false, replaced = false;
    EXPECT_EQ(sheet_text(c.text, cut, replaced), c.sheet) << c.text.substr(0, 20);
    EXPECT_EQ(cut, c.cut) << c.text.substr(0, 20);
    EXPECT_EQ(replaced, c.replaced) << c.text.substr(0, 20);
  }
}

// Saving and exporting leave a file as a plain save does: a new one with the
// umask's permissions, an existing one with its own, a link written through,
// and anything but a plain file refused.
struct WriteCase {
  const char* name;
  bool (*write)(ScheduleWindow*, const QString&);
};

class WrittenFile : public Gui, public ::testing::WithParamInterface<WriteCase> {};

mode_t permissions(const QString& path) {
  struct stat st {};
  stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 07777;
}

TEST_P(WrittenFile, TakesTheUmaskKeepsPermissionsWritesThroughALinkAndRefusesAFolder) {
  QTemporaryDir dir;
  ScheduleWindow* schedule = main.open_schedule();
  load(*schedule->model(), rows_of_l(2));
  const mode_t umask_before = ::umask(027);

  const QString fresh = dir.filePath(QStringLiteral("new"));
  ASSERT_TRUE(GetParam().write(schedule, fresh));
  EXPECT_EQ(permissions(fresh), 0640u);

  ::chmod(QFile::encodeName(fresh).constData(), 0604);
  ASSERT_TRUE(GetParam().write(schedule, fresh));
  EXPECT_EQ(permissions(fresh), 0604u);

  const QString link = dir.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(fresh, link));
  QFile(fresh).resize(0);
  ASSERT_TRUE(GetParam().write(schedule, link));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_GT(QFileInfo(fresh).size(), 0);

  const QString folder = dir.filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_FALSE(GetParam().write(schedule, folder));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.contains("不是普通文件")) << reports[0].text.toStdString();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  ::umask(umask_before);
  schedule->model()->undo_stack()->setClean();
  schedule->close();
  settle();
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WrittenFile,
    ::testing::Values(WriteCase{"Save",
                                [](ScheduleWindow* s, const QString& p) { return s->save_to(p); }},
                      WriteCase{"ExcelExport", [](ScheduleWindow* s,
                                                  const QString& p) { return s->export_to(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolbrant::app
