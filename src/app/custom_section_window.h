#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/custom_section.h"
#include "app/discard_question.h"
#include "app/failure_report.h"
#include "app/loop_model.h"
#include "app/schedule_window.h"
#include "app/section_corners.h"
#include "app/section_sheet.h"
#include "cad/dxf_import.h"
#include "calc/schedule.h"

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kolbrant::app {

// The millimetres per unit of a drawing whose $INSUNITS names no unit the
// reader converts by itself; nothing cancels the import. The program asks in
// a message box (毫米, 厘米, 米); tests answer in its place.
using UnitQuestion = std::function<std::optional<double>(QWidget* window, const QString& units)>;
std::optional<double> ask_drawing_units(QWidget* window, const QString& units);

// "Save the corners?" when a window whose corners were typed or changed is
// closed (保存, 不保存, 取消); tests answer in its place.
SaveAnswer ask_to_save_corners(QWidget* window, const QString& name);

class SectionPreview;
class DetailsWindow;

// 自定义截面: a section of any outline, imported from a DXF drawing or typed
// corner by corner, with everything a template's details show: its drawing,
// its properties, the JGJ 149 checks of its legs, copy, print, PDF and DXF.
class CustomSectionWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit CustomSectionWindow(FailureReporter report, SaveQuestion ask = ask_to_save_corners,
                               UnitQuestion ask_units = ask_drawing_units,
                               DiscardQuestion discard = ask_to_discard);

  // Reads the drawing on a worker thread (a progress bar with 取消 past the
  // progress delay), lists its closed loops and takes the preselected ones
  // as the outline and its holes. A file that gives no loops is reported and
  // leaves the corners as they were.
  bool import_file(const QString& path);
  // The loops again with another chord error for arcs, in mm.
  void set_chord_error(double millimetres);

  // The corners kept as one polygon row of a column schedule (app/corner_file.h).
  // Why not, in Chinese; empty when done.
  QString save_corners_to(const QString& path);
  QString open_corners_from(const QString& path);
  // A schedule row's polygon, named `name` (the row's id): its corners, and
  // its reinforcement and loads for the details window's tabs.
  void show_row(const QString& name, std::vector<CornerTexts> rings, RowInputs row);

  void import_dxf();    // asks for a file
  bool save_corners();  // to the file they came from, or asks for one
  void open_corners();
  void paste();  // into the current table at its current row
  void insert_rows();
  void remove_rows();
  void add_hole();
  void remove_hole();   // the hole whose table is shown
  void show_details();  // 截面详情 of the section, following it
  void copy();
  void print();
  void export_pdf();
  void export_dxf();
  // Why the file was not written, in Chinese; empty when it was.
  QString export_pdf_to(const QString& path);
  QString export_dxf_to(const QString& path);

  SectionCorners* corners() const { return corners_; }
  LoopModel* loops() const { return loops_; }
  const CustomSection& section() const { return section_; }
  // The table of ring `ring`, as shown in its tab.
  QTableView* ring_view(int ring) const;
  QTabWidget* tabs() const { return tabs_; }
  QString message() const;
  void set_progress_delay(int milliseconds) { progress_delay_ = milliseconds; }
  void set_limits(const cad::DxfLimits& limits) { limits_ = limits; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dropped from a file manager opens as the window's own button
  // would open it (file_drop.h).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build_menus();
  void rebuild_tabs();
  void evaluate();
  void take_chosen_loops();
  cad::DxfLoops loops_in(const cad::DxfDrawing& drawing, double mm_per_unit) const;
  void show_loops(cad::DxfLoops found, const QString& text);
  void report(const QString& text, bool warning = false);
  // Corners not from a drawing: they replace the rings, one step to undo.
  void take_corners(const QString& name, std::vector<CornerTexts> rings);
  void fill_tabs_from_row();
  // The name of what the corners came from: the title, and the drawing's
  // loops while they are the drawing's.
  void show_source();
  // The calculation sheet of the section shown, as print and 导出 PDF make it.
  Sheet sheet() const;

  FailureReporter report_;
  SaveQuestion ask_;
  DiscardQuestion discard_;
  QString corner_path_;  // the file the corners were last saved to or opened from
  QString folder_;       // of the drawing or the corners' file, for the save dialogs
  UnitQuestion ask_units_;
  SectionCorners* corners_;
  LoopModel* loops_;
  std::optional<cad::DxfDrawing> drawing_;
  QString drawing_name_;  // the drawing's file name
  double mm_per_unit_ = 1;
  QString name_ = QStringLiteral("未命名");
  CustomSection section_;
  cad::DxfLimits limits_;
  int progress_delay_ = 500;
  bool reading_ = false;
  bool cancel_requested_ = false;

  QGroupBox* loop_box_;
  QLabel* drawing_info_;
  QTableView* loop_view_;
  QDoubleSpinBox* chord_;
  QLabel* notes_;
  QTabWidget* tabs_;
  QLabel* message_;
  SectionPreview* preview_;
  QTableView* properties_;
  QListWidget* findings_;
  QList<QPushButton*> result_buttons_;
  QPointer<DetailsWindow> details_;
  std::optional<RowInputs> row_;  // a schedule row's, until its details' tabs take them
};

}  // namespace kolbrant::app
