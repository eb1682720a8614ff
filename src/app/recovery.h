#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calc/text_encoding.h"

namespace kolbrant::app {

class ScheduleModel;

// Copies of schedules with unsaved changes, kept in the program's data
// folder, so that a crash or a power cut loses at most the last seconds of
// typing. A window keeps its copy while its changes are unsaved and removes
// it once they are saved, given up or undone; a copy left behind is one whose
// program ended without closing its window, and is offered at the next start.

// The folder the copies are kept in: recovery/ in the program's data folder.
QString recovery_folder();

// The copy of one schedule window, locked for as long as the window lives,
// so that a second running program does not take it for one left behind.
class RecoveryCopy {
 public:
  explicit RecoveryCopy(const QString& folder = recovery_folder());
  ~RecoveryCopy();  // removes the files: the window closed as it should
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;

  // Writes the schedule as its file would hold it (as UTF-8 where its
  // encoding cannot hold a character; the model's encoding is set back
  // after), with the file it belongs to (empty for a schedule never saved)
  // and its encoding, through a temporary file: a copy is whole or the last
  // one stays. False when it could not be written.
  bool write(ScheduleModel& model, const QString& file);
  // Removes the files, as when the changes were saved.
  void remove();
  // Whether a copy is on disk.
  bool written() const { return written_; }
  QString csv_path() const { return base_ + QStringLiteral(".csv"); }

 private:
  QString base_;  // the folder and the copy's own name
  std::unique_ptr<QLockFile> lock_;
  bool written_ = false;
};

// A copy left behind.
struct LeftBehind {
  QString csv;                       // the schedule as its file would hold it
  QString file;                      // the file it belongs to; empty for one never saved
  std::optional<Encoding> encoding;  // the file's, where the copy is in another
  QDateTime when;                    // the copy's last write
  QString base;                      // the copy's own files, without their extension
};

// The copies in `folder` whose program is no longer running, the newest first.
std::vector<LeftBehind> left_behind(const QString& folder = recovery_folder());
// Removes a copy left behind, once it is restored or given up.
void forget(const LeftBehind& copy);

// The answer to "restore the schedules left behind?". The program asks in a
// message box; tests answer in its place.
enum class RecoveryAnswer { restore, discard, later };
using RecoveryQuestion =
    std::function<RecoveryAnswer(QWidget* parent, const std::vector<LeftBehind>& copies)>;
RecoveryAnswer ask_to_recover(QWidget* parent, const std::vector<LeftBehind>& copies);

}  // namespace kolbrant::app
