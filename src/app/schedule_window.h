#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

#include "app/calculator_window.h"
#include "app/choice_box.h"
#include "app/failure_report.h"
#include "app/recovery.h"
#include "app/schedule_model.h"
#include "app/xlsx_export.h"

class QLabel;
class QTableView;
class QTimer;

namespace kolbrant::app {

class CustomSectionWindow;

// "Save the changes?" when a schedule with unsaved changes is closed. The
// program asks in a message box; tests answer in its place.
using SaveQuestion = std::function<SaveAnswer(QWidget* window, const QString& name)>;
SaveAnswer ask_to_save(QWidget* window, const QString& name);

// The question before a schedule is saved with a character its file's
// encoding cannot hold: true saves it as UTF-8 with a byte-order mark, false
// cancels the save.
using EncodingQuestion = std::function<bool(QWidget* window, const QString& question)>;
bool ask_to_save_as_utf8(QWidget* window, const QString& question);

// Shows the shape's calculator window and gives it, for a row to be put in.
using CalculatorOpener = std::function<CalculatorWindow*(const Shape&)>;
// Opens a new 自定义截面 window, for a polygon row to be put in.
using CustomSectionOpener = std::function<CustomSectionWindow*()>;

// The column schedule window (柱表): a table of sections, each computed, with
// files, the clipboard and undo as in a spreadsheet.
class ScheduleWindow : public QMainWindow {
  Q_OBJECT

 public:
  ScheduleWindow(FailureReporter report, SaveQuestion ask, CalculatorOpener open_calculator,
                 CustomSectionOpener open_custom_section = {});
  ~ScheduleWindow() override;

  // Reads the schedule from the file into this window. A file that cannot be
  // read is reported and leaves the table as it was.
  bool open_file(const QString& path);
  // Reads a copy left behind by a program that ended without closing its
  // window: the schedule of the copy's file, with its changes unsaved.
  bool restore(const LeftBehind& copy);
  // Writes the copy of the unsaved changes now, as the window does once the
  // typing pauses; false when there are none or it could not be written.
  bool write_recovery_copy();
  const RecoveryCopy& recovery() const { return recovery_; }
  // Writes the schedule to the file in its encoding, through a temporary file
  // beside it; a character the encoding cannot hold is a question first.
  bool save_to(const QString& path);
  // Writes the Excel workbook, with a progress bar for a long one.
  bool export_to(const QString& path, const XlsxOptions& options = {});
  // Writes every computed row's section into one DXF drawing; the rows left
  // out are listed in a message.
  bool export_dxf_to(const QString& path);

  void open();  // asks for a file
  bool save();  // to the schedule's own file, or asks for one
  bool save_as();
  void export_excel();
  void export_dxf();
  void copy();
  void paste();
  void insert_rows();
  void remove_rows();
  void clear_cells();
  // Opens the row's section: a template's in its calculator window, computed;
  // a polygon's corners in a new 自定义截面 window. What cannot be opened is
  // said in the status bar.
  void show_row(int row);
  // The table's menu at the current cell, for the keyboard.
  void show_context_menu();

  ScheduleModel* model() const { return model_; }
  QTableView* view() const { return view_; }
  const QString& path() const { return path_; }
  void set_encoding_question(EncodingQuestion ask) { ask_encoding_ = std::move(ask); }
  // How long a load or an export runs before its progress shows, with its
  // cancel button, and the window hears its events again: half a second.
  void set_progress_delay(int milliseconds) { progress_delay_ = milliseconds; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dropped from a file manager opens as the window's own button
  // would open it (file_drop.h).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads the file at `path` as the schedule of the file at `own_path`: its
  // name, and the folder its drawings are read from.
  bool load_file(const QString& path, const QString& own_path);
  void show_polygon_row(int row);
  void build_menus();
  void set_path(const QString& path);
  void show_counts();
  // Widens the columns whose texts no longer fit (the first rows measured).
  void widen_columns();
  void show_format();
  // Whether the unsaved changes, if any, may go: saved or given up.
  bool changes_settled();
  int current_row() const;
  // The folder of the schedule's file, where its exports are proposed; none
  // before it is first saved.
  QString folder() const;
  void report(const QString& title, const QString& text, bool warning = false);

  FailureReporter report_;
  SaveQuestion ask_;
  EncodingQuestion ask_encoding_ = ask_to_save_as_utf8;
  CalculatorOpener open_calculator_;
  CustomSectionOpener open_custom_section_;
  // The 自定义截面 window that shows a polygon row, by the row's name: opened
  // again, the row comes back to it while its corners are as the row gave them.
  std::map<QString, QPointer<CustomSectionWindow>> row_windows_;
  ScheduleModel* model_;
  QTableView* view_;
  QLabel* counts_;
  QLabel* format_;
  QString path_;
  RecoveryCopy recovery_;
  QTimer* recovery_timer_;
  static constexpr int kLeastRecoveryDelayMs = 5000;
  int progress_delay_ = 500;
  bool loading_ = false, stop_loading_ = false, close_when_loaded_ = false, exporting_ = false;
};

}  // namespace kolbrant::app
