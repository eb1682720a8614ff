// Files dropped from a file manager: which drops are taken, and what each
// window does with them.
#include "app/file_drop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>

#include "app/custom_section_window.h"
#include "app/loop_model.h"
#include "app/schedule_window.h"
#include "cad/dxf_export.h"
#include "gui_fixture.h"
#include "shapes/shapes.h"

namespace kolbrant::app {
namespace {

using Gui = testing::Gui;

struct Drag {
  const char* name;
  QList<QUrl> urls;
  DroppedKind kind;
};

class Dropped : public ::testing::TestWithParam<Drag> {};

TEST_P(Dropped, IsOneLocalFileOfAKindTheWindowsOpen) {
  QMimeData mime;
  mime.setUrls(GetParam().urls);
  mime.setText(QStringLiteral("/tmp/a.csv"));  // text alone is never a file
  const DroppedFile file = dropped_file(&mime);
  EXPECT_EQ(file.kind, GetParam().kind);
  if (file.kind != DroppedKind::none) {
    EXPECT_EQ(file.path, GetParam().urls.front().toLocalFile());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Dropped,
    ::testing::Values(
        Drag{"Csv", {QUrl::fromLocalFile("/tmp/一层柱表.csv")}, DroppedKind::schedule},
        Drag{"TabSeparatedInCapitals", {QUrl::fromLocalFile("/tmp/A.TSV")}, DroppedKind::schedule},
        Drag{"Txt", {QUrl::fromLocalFile("/tmp/a.txt")}, DroppedKind::schedule},
        Drag{"Drawing", {QUrl::fromLocalFile("/tmp/KZ1.DXF")}, DroppedKind::drawing},
        Drag{"AnotherKind", {QUrl::fromLocalFile("/tmp/a.pdf")}, DroppedKind::none},
        Drag{"NoSuffix", {QUrl::fromLocalFile("/tmp/csv")}, DroppedKind::none},
        Drag{"TwoFiles",
             {QUrl::fromLocalFile("/tmp/a.csv"), QUrl::fromLocalFile("/tmp/b.csv")},
             DroppedKind::none},
        Drag{"WebAddress", {QUrl("https://example.org/a.csv")}, DroppedKind::none},
        Drag{"TextOnly", {}, DroppedKind::none}),
    [](const auto& info) { return std::string(info.param.name); });

// Drags the file over the window and, where the window takes it, drops it;
// whether it was taken. What a drop opens opens once the drop is over.
bool drop_on(QWidget* window, const QString& path) {
  if (!window->acceptDrops()) return false;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = window->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(window, &drop);
  QCoreApplication::processEvents();
  return drop.isAccepted();
}

struct Drops : Gui {
  QTemporaryDir dir;

  QString file(const QString& name, const QByteArray& bytes) {
    return testing::write_file(dir, name, bytes);
  }
  QString drawing(const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_FALSE(cad::export_section_dxf(std::filesystem::path(path.toStdString()), kLShape, {}));
    return path;
  }
};

TEST_F(Drops, OnTheMainWindowASchedulesOpensAndADrawingsImports) {
  EXPECT_FALSE(drop_on(&main, file("说明.pdf", "%PDF")));
  EXPECT_TRUE(main.schedules().empty());

  ASSERT_TRUE(drop_on(&main, file("一层.csv", "id,shape,TL1\nKZ1,L,600\nKZ2,T,700\n")));
  ASSERT_EQ(main.schedules().size(), 1u);
  EXPECT_EQ(main.schedules().front()->model()->rowCount(), 2);

  ASSERT_TRUE(drop_on(&main, drawing("KZ1.dxf")));
  ASSERT_EQ(main.custom_sections().size(), 1u);
  EXPECT_GE(main.custom_sections().front()->loops()->rowCount(), 1);
  EXPECT_TRUE(main.custom_sections().front()->section().ok());
  EXPECT_TRUE(reports.empty());
  for (QWidget* w : main.schedules()) w->close();
  for (QWidget* w : main.custom_sections()) w->close();
  settle();
}

// A schedule dropped on a schedule window replaces it as 打开 would: with
// unsaved changes, after the question, and not when it is cancelled.
TEST_F(Drops, OnAScheduleWindowAScheduleOpensAfterTheQuestionAboutItsChanges) {
  ScheduleWindow* schedule = main.open_schedule(file("s.csv", "id,shape,TL1\nKZ1,L,600\n"));
  const QString other = file("t.csv", "id,shape,TL1\nKZ1,L,600\nKZ2,L,700\nKZ3,L,800\n");
  EXPECT_FALSE(drop_on(schedule, drawing("KZ1.dxf")));

  ASSERT_TRUE(schedule->model()->set_cell(0, 2, "650"));
  answer = SaveAnswer::cancel;
  ASSERT_TRUE(drop_on(schedule, other));
  EXPECT_EQ(questions, std::vector<QString>{"s.csv"});
  EXPECT_EQ(schedule->model()->rowCount(), 1) << "kept on 取消";

  answer = SaveAnswer::discard;
  ASSERT_TRUE(drop_on(schedule, other));
  EXPECT_EQ(schedule->model()->rowCount(), 3);
  EXPECT_TRUE(reports.empty());
  schedule->close();
  settle();
}

TEST_F(Drops, OnACustomSectionWindowADrawingImports) {
  CustomSectionWindow* custom = main.open_custom_section();
  EXPECT_FALSE(drop_on(custom, file("s.csv", "id,shape,TL1\n")));
  ASSERT_TRUE(drop_on(custom, drawing("KZ1.dxf")));
  EXPECT_GE(custom->loops()->rowCount(), 1);
  EXPECT_TRUE(custom->section().ok());
  custom->close();
  settle();
}

}  // namespace
}  // namespace kolbrant::app
