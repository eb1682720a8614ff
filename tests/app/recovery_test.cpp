#include "app/recovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <sstream>

#include "gui_fixture.h"

namespace kolbrant::app {
namespace {

using testing::Gui;

QByteArray bytes_of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A schedule window on a saved file, with one cell edited since.
struct Edited : Gui {
  QTemporaryDir dir;
  QString file;
  ScheduleWindow* window = nullptr;

  void SetUp() override {
    Gui::SetUp();
    file = testing::write_file(dir, QStringLiteral("柱表.csv"),
                               "id,shape,TL1\r\nKZ1,L,600\r\nKZ2,T,700\r\n");
    window = main.open_schedule(file);
    ASSERT_TRUE(window->model()->set_cell(1, window->model()->column_named("TL1"), "750"));
  }

  void TearDown() override {
    answer = SaveAnswer::discard;
    for (ScheduleWindow* w : main.schedules()) w->close();
    settle();
  }

  // The files of the window's copy, moved into `folder` as a program that
  // ended without closing its window would have left them: no lock.
  void leave_behind(const QString& folder) {
    const QString csv = window->recovery().csv_path();
    const QString base = csv.chopped(4);
    ASSERT_TRUE(QFile::copy(csv, folder + QStringLiteral("/left.csv")));
    ASSERT_TRUE(QFile::copy(base + QStringLiteral(".txt"), folder + QStringLiteral("/left.txt")));
  }
};

TEST_F(Edited, TheCopyHoldsTheScheduleAsSavingWouldAndGoesOnceSaved) {
  ASSERT_TRUE(window->write_recovery_copy());
  const QString copy = window->recovery().csv_path();
  std::ostringstream saved;
  window->model()->write_csv(saved);
  EXPECT_EQ(bytes_of(copy).toStdString(), saved.str());
  EXPECT_NE(saved.str().find("KZ2,T,750"), std::string::npos);
  // A running program's copy is its own, not one left behind.
  EXPECT_TRUE(left_behind(QFileInfo(copy).path()).empty());

  ASSERT_TRUE(window->save_to(file));
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(window->recovery().written());
  // Clean: nothing to keep a copy of.
  EXPECT_FALSE(window->write_recovery_copy());
}

// Undone back to the file, or given up at the close: the copy goes too.
TEST_F(Edited, TheCopyGoesWhenTheChangesAreUndoneOrGivenUp) {
  ASSERT_TRUE(window->write_recovery_copy());
  const QString copy = window->recovery().csv_path();
  window->model()->undo_stack()->undo();
  EXPECT_FALSE(QFile::exists(copy));
  window->model()->undo_stack()->redo();
  ASSERT_TRUE(window->write_recovery_copy());
  answer = SaveAnswer::cancel;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(QFile::exists(copy)) << "the window stays, and so does its copy";
  answer = SaveAnswer::discard;
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(QFile::exists(copy));
}

// What a crash left is restored in a window of its own, the file's name
// and its changes unsaved, and the copy left behind is gone; the restored
// window keeps a copy of its own.
TEST_F(Edited, ACopyLeftBehindIsRestoredWithItsChangesUnsaved) {
  ASSERT_TRUE(window->write_recovery_copy());
  QTemporaryDir folder;
  leave_behind(folder.path());
  const std::vector<LeftBehind> found = left_behind(folder.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, file);

  std::vector<std::size_t> offered;
  main.set_recovery_question([&](QWidget*, const std::vector<LeftBehind>& copies) {
    offered.push_back(copies.size());
    return RecoveryAnswer::restore;
  });
  const std::vector<ScheduleWindow*> restored = main.offer_recovery(folder.path());
  EXPECT_EQ(offered, std::vector<std::size_t>{1});
  ASSERT_EQ(restored.size(), 1u);
  ScheduleWindow* back = restored[0];
  EXPECT_EQ(back->path(), file);
  EXPECT_TRUE(back->isWindowModified());
  EXPECT_EQ(back->model()->text(1, back->model()->column_named("TL1")), "750");
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(back->recovery().written());
  EXPECT_TRUE(reports.empty());
  // Saved, it is the file; nothing is offered again.
  ASSERT_TRUE(back->save_to(file));
  EXPECT_NE(bytes_of(file).indexOf("KZ2,T,750"), -1);
  EXPECT_TRUE(main.offer_recovery(folder.path()).empty());
  EXPECT_EQ(offered.size(), 1u);
}

TEST_F(Edited, GivenUpCopiesGoAndLaterOnesStay) {
  ASSERT_TRUE(window->write_recovery_copy());
  QTemporaryDir folder;
  leave_behind(folder.path());
  RecoveryAnswer answer_given = RecoveryAnswer::later;
  main.set_recovery_question(
      [&](QWidget*, const std::vector<LeftBehind>&) { return answer_given; });
  EXPECT_TRUE(main.offer_recovery(folder.path()).empty());
  EXPECT_EQ(left_behind(folder.path()).size(), 1u);
  answer_given = RecoveryAnswer::discard;
  EXPECT_TRUE(main.offer_recovery(folder.path()).empty());
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// A copy whose lock a running program holds is that program's.
TEST(LeftBehind, ACopyLockedByARunningProgramIsNotOffered) {
  QTemporaryDir folder;
  QFile(folder.filePath(QStringLiteral("a.csv"))).open(QIODevice::WriteOnly);
  QFile(folder.filePath(QStringLiteral("b.csv"))).open(QIODevice::WriteOnly);
  QLockFile held(folder.filePath(QStringLiteral("a.lock")));
  ASSERT_TRUE(held.lock());
  const std::vector<LeftBehind> found = left_behind(folder.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(QFileInfo(found[0].csv).fileName(), QStringLiteral("b.csv"));
  EXPECT_TRUE(found[0].file.isEmpty());
}

// A GBK schedule given a character GBK cannot hold, which saving asks
// about: the copy is in UTF-8, and restored the schedule is GBK again, to
// ask the same when it is saved.
TEST_F(Edited, ACharacterTheEncodingCannotHoldIsKeptAndAskedAboutAfterRestoring) {
  const QString gbk =
      testing::write_file(dir, QStringLiteral("gbk.csv"), "id,shape,TL1\r\n\xB1\xDF,L,600\r\n");
  ScheduleWindow* edited = main.open_schedule(gbk);
  ASSERT_EQ(edited->model()->format().encoding, Encoding::gbk);
  ASSERT_TRUE(edited->model()->set_cell(0, 0, "\xF0\x9F\x98\x80"));
  ASSERT_TRUE(edited->write_recovery_copy());
  const QByteArray copy = bytes_of(edited->recovery().csv_path());
  EXPECT_TRUE(copy.startsWith("\xEF\xBB\xBF"));
  EXPECT_NE(copy.indexOf("\xF0\x9F\x98\x80,L,600"), -1);
  EXPECT_EQ(edited->model()->format().encoding, Encoding::gbk);

  window = edited;
  QTemporaryDir folder;
  leave_behind(folder.path());
  main.set_recovery_question(
      [](QWidget*, const std::vector<LeftBehind>&) { return RecoveryAnswer::restore; });
  const std::vector<ScheduleWindow*> restored = main.offer_recovery(folder.path());
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0]->model()->format().encoding, Encoding::gbk);
  EXPECT_EQ(restored[0]->model()->text(0, 0), "\xF0\x9F\x98\x80");
  std::vector<QString> asked;
  restored[0]->set_encoding_question([&](QWidget*, const QString& question) {
    asked.push_back(question);
    return false;
  });
  EXPECT_FALSE(restored[0]->save_to(gbk));
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
}  // namespace kolbrant::app
