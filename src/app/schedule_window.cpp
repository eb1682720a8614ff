#include "app/schedule_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/choice_box.h"
#include "app/corner_file.h"
#include "app/custom_section_window.h"
#include "app/file_drop.h"
#include "app/paste_anchor.h"
#include "app/qs.h"
#include "app/save_dialog.h"
#include "app/whole_file.h"
#include "app/xlsx_export.h"
#include "cad/dxf_export.h"
#include "calc/csv.h"
#include "calc/safe_text.h"
#include "calc/schedule_file.h"
#include "shapes/shapes.h"

namespace kolbrant::app {

namespace {

// The folder of a schedule's file, which its dxf rows name their drawings
// relative to; none for a schedule not yet saved.
std::filesystem::path folder_of(const QString& path) {
  if (path.isEmpty()) return {};
  return std::filesystem::path(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
}

// The shape cell offers the shapes by every name they answer to; any text
// may still be typed.
class ShapeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const auto* model = static_cast<const ScheduleModel*>(index.model());
    if (!model->is_shape_column(index.column())) {
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      // A line edit cuts what it holds at 32767 characters without a word:
      // a long cell would lose its end at its first edit. The model refuses
      // what is too long for a file, and says so.
      if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(kMaxRecordBytes);
      return editor;
    }
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->lineEdit()->setMaxLength(kMaxRecordBytes);
    for (const Shape* shape : all_shapes()) {
      for (std::string_view name : names_of(*shape)) box->addItem(qs(name));
    }
    // The list as wide as its longest name, not as the narrow cell.
    const int widest = box->view()->sizeHintForColumn(0);
    box->view()->setMinimumWidth(widest + 2 * box->view()->frameWidth() +
                                 box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return box;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      box->setCurrentText(index.data(Qt::EditRole).toString());
      // Selected, as the view selects a line edit's text: the key that opened
      // the editor replaces the shape, where it was appended to it.
      box->lineEdit()->selectAll();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, box->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
};

// Cells of a copy beyond which no HTML table goes with the text.
constexpr qint64 kHtmlCells = 100000;

const QString kOpenFilter = QStringLiteral(
    "柱表 (*.csv *.tsv *.txt);;CSV 柱表 (*.csv);;制表符分隔的柱表 (*.tsv *.txt);;"
    "所有文件 (*)");

QString rows_list(const std::vector<int>& rows) {
  QStringList numbers;
  for (std::size_t i = 0; i < rows.size() && i < 20; ++i) numbers << QString::number(rows[i] + 1);
  if (rows.size() > 20) numbers << QStringLiteral("…");
  return numbers.join(QStringLiteral("、"));
}

QString format_text(const CsvFormat& format) {
  const QString delimiter =
      format.delimiter == '\t' ? QStringLiteral("制表符分隔") : QStringLiteral("逗号分隔");
  const QString ending = format.line_ending == "\r\n" ? QStringLiteral("CRLF")
                         : format.line_ending == "\r" ? QStringLiteral("CR")
                                                      : QStringLiteral("LF");
  return QStringLiteral("%1，%2，%3").arg(qs(encoding_name(format.encoding)), delimiter, ending);
}

}  // namespace

SaveAnswer ask_to_save(QWidget* window, const QString& name) {
  return ask_to_save_changes(window, QStringLiteral("柱表"),
                             QStringLiteral("柱表“%1”已修改，是否保存？").arg(name));
}

bool ask_to_save_as_utf8(QWidget* window, const QString& question) {
  return ask_choice(window, QMessageBox::Question, QStringLiteral("柱表"), question,
                    {{QStringLiteral("存为 UTF-8"), QMessageBox::AcceptRole},
                     {QStringLiteral("取消"), QMessageBox::RejectRole}},
                    0, 1) == 0;
}

ScheduleWindow::ScheduleWindow(FailureReporter report, SaveQuestion ask,
                               CalculatorOpener open_calculator,
                               CustomSectionOpener open_custom_section)
    : report_(std::move(report)),
      ask_(std::move(ask)),
      open_calculator_(std::move(open_calculator)),
      open_custom_section_(std::move(open_custom_section)),
      model_(new ScheduleModel(this)),
      view_(new QTableView(this)),
      counts_(new QLabel(this)),
      format_(new QLabel(this)),
      recovery_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("schedule"));
  setAcceptDrops(true);
  view_->setObjectName(QStringLiteral("table"));
  view_->setModel(model_);
  view_->setItemDelegate(new ShapeDelegate(view_));
  // A double click opens the row's calculator; typing or F2 edits a cell.
  view_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);  // no measuring of rows
  view_->horizontalHeader()->setDefaultSectionSize(86);
  // Column widths from the first rows only: measuring every row of a long
  // schedule would cost more than loading it.
  view_->horizontalHeader()->setResizeContentsPrecision(100);
  view_->setWordWrap(false);
  setCentralWidget(view_);
  format_->setObjectName(QStringLiteral("format"));
  format_->setContentsMargins(0, 0, 12, 0);  // apart from the counts beside it
  format_->setToolTip(QStringLiteral("文件的编码、分隔符和行尾：保存时照原样写回"));
  statusBar()->addPermanentWidget(format_);
  statusBar()->addPermanentWidget(counts_);
  connect(view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { show_row(index.row()); });
  connect(view_->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          &ScheduleWindow::show_row);
  connect(model_, &ScheduleModel::counts_changed, this, &ScheduleWindow::show_counts);
  // Columns grow to show what an edit or a paste wrote (results cut to
  // "0...." otherwise), once the edit is over; they never shrink.
  auto* widen = new QTimer(this);
  widen->setSingleShot(true);
  widen->setInterval(0);
  connect(widen, &QTimer::timeout, this, &ScheduleWindow::widen_columns);
  connect(model_, &QAbstractItemModel::dataChanged, widen, qOverload<>(&QTimer::start));
  connect(model_, &QAbstractItemModel::rowsInserted, widen, qOverload<>(&QTimer::start));
  connect(model_, &ScheduleModel::refused, this,
          [this](const QString& why) { this->report(QStringLiteral("柱表"), why, true); });
  connect(model_->undo_stack(), &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  // A copy of unsaved changes once the typing pauses, gone once they are
  // saved, given up or undone.
  recovery_timer_->setSingleShot(true);
  recovery_timer_->setInterval(kLeastRecoveryDelayMs);
  connect(recovery_timer_, &QTimer::timeout, this, &ScheduleWindow::write_recovery_copy);
  connect(model_->undo_stack(), &QUndoStack::indexChanged, this, [this] {
    if (model_->undo_stack()->isClean()) {
      recovery_timer_->stop();
      recovery_.remove();
    } else {
      recovery_timer_->start();
    }
  });
  connect(model_->undo_stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (!clean) return;
    recovery_timer_->stop();
    recovery_.remove();
  });
  build_menus();
  set_path({});
  show_counts();
  show_format();
  resize(1240, 680);
}

ScheduleWindow::~ScheduleWindow() {
  // The model goes with the window's children, after this: its undo stack
  // says it is cleared to a window that is no longer one.
  disconnect(model_->undo_stack(), nullptr, this, nullptr);
}

void ScheduleWindow::build_menus() {
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                          void (ScheduleWindow::*slot)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  add(file, QStringLiteral("打开(&O)…"), QKeySequence::Open, &ScheduleWindow::open);
  QAction* save = file->addAction(QStringLiteral("保存(&S)"));
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, &ScheduleWindow::save);
  QAction* save_as = file->addAction(QStringLiteral("另存为(&A)…"));
  save_as->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(save_as, &QAction::triggered, this, &ScheduleWindow::save_as);
  add(file, QStringLiteral("导出 Excel(&E)…"), QKeySequence(), &ScheduleWindow::export_excel);
  add(file, QStringLiteral("导出 DXF(&D)…"), QKeySequence(), &ScheduleWindow::export_dxf);
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("关闭(&C)"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  QAction* undo = model_->undo_stack()->createUndoAction(this, QStringLiteral("撤销"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = model_->undo_stack()->createRedoAction(this, QStringLiteral("重做"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  // The table's own menu offers the same edits as the menu bar.
  const QList<QAction*> table_actions = {
      add(edit, QStringLiteral("复制(&C)"), QKeySequence::Copy, &ScheduleWindow::copy),
      add(edit, QStringLiteral("粘贴(&P)"), QKeySequence::Paste, &ScheduleWindow::paste),
      add(edit, QStringLiteral("清除内容"), QKeySequence::Delete, &ScheduleWindow::clear_cells),
      add(edit, QStringLiteral("插入行(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
          &ScheduleWindow::insert_rows),
      add(edit, QStringLiteral("删除行(&D)"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
          &ScheduleWindow::remove_rows),
  };
  edit->addSeparator();
  QAction* calculator = edit->addAction(QStringLiteral("在计算窗口中打开本行"));
  connect(calculator, &QAction::triggered, this, [this] { show_row(current_row()); });
  view_->addActions(table_actions);
  view_->addAction(calculator);
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Shift+F10 and the menu key open the same menu at the current cell. The
  // menu key is no shortcut the toolkit matches: the table's keys are
  // looked at first.
  auto* shift_f10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), view_, this,
                                  &ScheduleWindow::show_context_menu);
  shift_f10->setContext(Qt::WidgetWithChildrenShortcut);
  view_->installEventFilter(this);
}

bool ScheduleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) {
      show_context_menu();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ScheduleWindow::show_context_menu() {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("table menu"));
  menu.addActions(view_->actions());
  const QModelIndex at = view_->currentIndex();
  const QRect cell = at.isValid() ? view_->visualRect(at) : QRect();
  const QPoint where = cell.isValid() ? cell.center() : QPoint(0, 0);
  menu.exec(view_->viewport()->mapToGlobal(where));
}

void ScheduleWindow::set_path(const QString& path) {
  path_ = path;
  model_->set_drawing_folder(folder_of(path));
  const QString name = path.isEmpty() ? QStringLiteral("未命名") : QFileInfo(path).fileName();
  setWindowTitle(QStringLiteral("柱表 — %1[*]").arg(name));
  setWindowModified(!model_->undo_stack()->isClean());
}

void ScheduleWindow::widen_columns() {
  QHeaderView* header = view_->horizontalHeader();
  const QAbstractItemView* view = view_;  // where the measure is public
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int wanted = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
    if (wanted > header->sectionSize(c)) header->resizeSection(c, wanted);
  }
}

void ScheduleWindow::show_counts() {
  counts_->setText(QStringLiteral("共 %1 行，失败 %2 行，有问题 %3 行")
                       .arg(model_->rowCount())
                       .arg(model_->failed_rows())
                       .arg(model_->flagged_rows()));
}

void ScheduleWindow::show_format() { format_->setText(format_text(model_->format())); }

void ScheduleWindow::report(const QString& title, const QString& text, bool warning) {
  report_(this, {title, text, warning});
}

bool ScheduleWindow::open_file(const QString& path) { return load_file(path, path); }

bool ScheduleWindow::load_file(const QString& path, const QString& own_path) {
  const QString name = QFileInfo(path).fileName();
  {
    QFile check(path);  // for the system's own reason why it cannot be read
    if (!check.open(QIODevice::ReadOnly) || !QFileInfo(path).isFile()) {
      report(QStringLiteral("柱表"), file_failure(FileAction::open, path, check.errorString()));
      return false;
    }
  }
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  const qint64 size = QFileInfo(path).size();
  QProgressDialog progress(QStringLiteral("正在读入并计算“%1”…").arg(name), QStringLiteral("取消"),
                           0, 1000, this);
  progress.setWindowTitle(QStringLiteral("柱表"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(progress_delay_);  // shown only for a load that takes a while
  progress.setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool loaded = false;
  QString failure;
  loading_ = true;
  stop_loading_ = false;
  try {
    loaded = model_->load(
        in,
        [&](std::size_t) {
          const auto at = static_cast<qint64>(in.tellg());
          if (size > 0 && at > 0) progress.setValue(static_cast<int>(at * 1000 / size));
          return !progress.wasCanceled() && !stop_loading_;
        },
        folder_of(own_path));
  } catch (const CsvError& bad) {
    failure = QStringLiteral("无法读入“%1”：第 %2 行：%3。")
                  .arg(name)
                  .arg(bad.line)
                  .arg(qs(bad.chinese.empty() ? bad.what : bad.chinese));
  } catch (const CsvReadError& bad) {
    failure = file_failure(FileAction::open, path, qs(bad.reason));
  }
  loading_ = false;
  QApplication::restoreOverrideCursor();
  progress.reset();
  if (close_when_loaded_) {
    // The window was closed while it read: the table stays as it was, and
    // the window closes now.
    close_when_loaded_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
    return false;
  }
  if (!failure.isEmpty()) {
    report(QStringLiteral("柱表"), failure);
    return false;
  }
  if (!loaded) {
    statusBar()->showMessage(QStringLiteral("已取消读入，表格未改变。"), 5000);
    return false;
  }
  set_path(own_path);
  show_format();
  view_->resizeColumnsToContents();
  return true;
}

bool ScheduleWindow::restore(const LeftBehind& copy) {
  if (!load_file(copy.csv, copy.file)) return false;
  if (copy.encoding) model_->set_encoding(*copy.encoding);  // the copy may be in another
  show_format();
  // Unsaved, as it was when the copy was made: closing asks, and the window
  // keeps a copy of its own from now on.
  model_->undo_stack()->resetClean();
  setWindowModified(true);
  write_recovery_copy();
  statusBar()->showMessage(QStringLiteral("已恢复未保存的修改（%1），请核对并保存。")
                               .arg(copy.when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
  return true;
}

bool ScheduleWindow::write_recovery_copy() {
  if (loading_ || model_->undo_stack()->isClean()) return false;
  QElapsedTimer took;
  took.start();
  const bool written = recovery_.write(*model_, path_);
  // A long schedule takes a while to write: never more than a twentieth of
  // the time, however often it is edited.
  recovery_timer_->setInterval(
      static_cast<int>(std::max<qint64>(kLeastRecoveryDelayMs, 20 * took.elapsed())));
  return written;
}

bool ScheduleWindow::save_to(const QString& path) {
  const Encoding encoding = model_->format().encoding;
  if (const std::optional<ScheduleModel::Unencodable> found = model_->first_unencodable()) {
    const QString where =
        found->row < 0 ? QStringLiteral("表头") : QStringLiteral("第 %1 行").arg(found->row + 1);
    const char32_t c = found->character;
    const QString question =
        QStringLiteral(
            "“%1”是 %2 编码的文件，%2 不能表示%3“%4”列中的字符“%5”（U+%6）。\n\n"
            "改存为带 BOM 的 UTF-8 吗？Excel 和 WPS 都能打开。选“取消”则不保存。")
            .arg(QFileInfo(path).fileName(), qs(encoding_name(encoding)), where,
                 qs(model_->header()[found->cell]), QString::fromUcs4(&c, 1),
                 QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
    if (!ask_encoding_(this, question)) {
      statusBar()->showMessage(QStringLiteral("未保存。"), 5000);
      return false;
    }
    model_->set_encoding(Encoding::utf8_bom);
  }
  std::string bytes;
  try {
    std::ostringstream text;
    model_->write_csv(text);
    bytes = std::move(text).str();
  } catch (const EncodingError& bad) {
    model_->set_encoding(encoding);
    report(QStringLiteral("柱表"), QStringLiteral("无法保存“%1”：%2。").arg(path, qs(bad.chinese)));
    return false;
  } catch (const CsvError& bad) {  // a record its results take past the limits
    model_->set_encoding(encoding);
    report(QStringLiteral("柱表"),
           QStringLiteral("无法保存“%1”：第 %2 行：%3；这样的文件无法再打开。")
               .arg(path)
               .arg(bad.line)
               .arg(qs(bad.chinese)));
    return false;
  }
  if (const std::optional<QString> failure =
          save_whole_file(path, FileAction::save, [&](QIODevice& file) {
            return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                   static_cast<qint64>(bytes.size());
          })) {
    model_->set_encoding(encoding);
    report(QStringLiteral("柱表"), *failure);
    return false;
  }
  set_path(path);
  show_format();
  model_->undo_stack()->setClean();
  statusBar()->showMessage(QStringLiteral("已保存 %1").arg(QFileInfo(path).fileName()), 5000);
  return true;
}

bool ScheduleWindow::export_to(const QString& path, const XlsxOptions& options) {
  const QString name = QFileInfo(path).fileName();
  QProgressDialog progress(QStringLiteral("正在导出“%1”…").arg(name), QStringLiteral("取消"), 0,
                           std::max(1, model_->rowCount()), this);
  progress.setWindowTitle(QStringLiteral("柱表"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(progress_delay_);  // shown only for an export that takes a while
  progress.setValue(0);
  XlsxOptions with_progress = options;
  with_progress.progress = [&](int rows) {
    progress.setValue(rows);
    return !progress.wasCanceled() && (!options.progress || options.progress(rows));
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  exporting_ = true;
  const XlsxOutcome outcome = export_xlsx(*model_, path, with_progress);
  exporting_ = false;
  QApplication::restoreOverrideCursor();
  progress.reset();
  if (outcome.cancelled) {
    statusBar()->showMessage(QStringLiteral("已取消导出，未写入文件。"), 5000);
    return false;
  }
  if (outcome.failure) {
    report(QStringLiteral("柱表"), *outcome.failure);
    return false;
  }
  QStringList notes;
  if (outcome.sheets > 1) {
    notes << QStringLiteral(
                 "行数超过一张工作表能放的 %1 行（表头之外），已分在 %2 张工作表上："
                 "“柱表”“柱表 (2)”…，每张都有表头。")
                 .arg(options.rows_per_sheet - 1)
                 .arg(outcome.sheets);
  }
  if (!outcome.cut_rows.empty()) {
    notes << QStringLiteral("第 %1 行有格超过一个单元格能放的 %2 个字符，已截断，以“…”结尾。")
                 .arg(rows_list(outcome.cut_rows))
                 .arg(kCellCharacters);
  }
  if (!outcome.replaced_rows.empty()) {
    notes << QStringLiteral("第 %1 行有工作簿不能保存的字符，已换成“\uFFFD”。")
                 .arg(rows_list(outcome.replaced_rows));
  }
  if (!notes.isEmpty()) {
    report(QStringLiteral("柱表"),
           QStringLiteral("已导出“%1”，但：\n%2").arg(name, notes.join(QLatin1Char('\n'))), true);
  }
  statusBar()->showMessage(QStringLiteral("已导出 %1").arg(name), 5000);
  return true;
}

bool ScheduleWindow::export_dxf_to(const QString& path) {
  // A few seconds for thousands of rows: the cursor says the window works.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Each row by its id as its sheet names it (by its first column where it
  // has none), drawn from the evaluation that computed it.
  std::vector<cad::ScheduleSection> sections;
  std::vector<int> rows;  // the table's row of each section
  for (int r = 0; r < model_->rowCount(); ++r) {
    if (model_->state(r) == RowState::blank) continue;
    std::string id = row_id(model_->columns(), model_->cells(r));
    if (id.empty()) id = std::string(model_->text(r, 0));
    sections.push_back(cad::schedule_section(std::move(id), model_->computed(r)));
    rows.push_back(r);
  }
  const cad::ScheduleExport result =
      cad::export_schedule_dxf(std::filesystem::path(path.toStdU16String()), sections);
  QApplication::restoreOverrideCursor();
  if (result.error) {
    report(QStringLiteral("柱表"),
           QStringLiteral("无法导出“%1”：%2")
               .arg(QDir::toNativeSeparators(path), QString::fromStdString(result.error->chinese)));
    return false;
  }
  if (!result.left_out.empty()) {
    QStringList left;
    for (const cad::LeftOut& out : result.left_out) {
      // A row without an ID by its number, which the table shows.
      const QString name = out.id.empty() ? QStringLiteral("第 %1 行").arg(rows[out.index] + 1)
                                          : QString::fromStdString(safe_text(out.id));
      left << QStringLiteral("%1：%2").arg(name, QString::fromStdString(out.why.chinese));
    }
    report(QStringLiteral("柱表"),
           QStringLiteral("已导出 %1 个截面；以下 %2 行未导出：\n%3")
               .arg(result.drawn)
               .arg(result.left_out.size())
               .arg(left.mid(0, 20).join(QLatin1Char('\n')) +
                    (left.size() > 20 ? QStringLiteral("\n…") : QString())),
           true);  // done, in part: a warning, not a failure
  }
  statusBar()->showMessage(QStringLiteral("已导出 %1").arg(QFileInfo(path).fileName()), 5000);
  return true;
}

QString ScheduleWindow::folder() const {
  return path_.isEmpty() ? QString() : QFileInfo(path_).path();
}

void ScheduleWindow::export_dxf() {
  const QString base =
      path_.isEmpty() ? QStringLiteral("柱表") : QFileInfo(path_).completeBaseName();
  const QString path =
      ask_save_path(this, QStringLiteral("导出 DXF"), SavedFile::Dxf, folder(), base + ".dxf");
  if (path.isEmpty()) return;
  export_dxf_to(path);
}

void ScheduleWindow::open() {
  if (!changes_settled()) return;
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开柱表"),
                                                    QFileInfo(path_).path(), kOpenFilter);
  if (!path.isEmpty()) open_file(path);
}

bool ScheduleWindow::save() { return path_.isEmpty() ? save_as() : save_to(path_); }

bool ScheduleWindow::save_as() {
  // Saved as the file was written: tab-separated text keeps its kind of name.
  const bool tabs = model_->format().delimiter == '\t';
  const SavedFile kind = tabs ? SavedFile::TabSeparated : SavedFile::Csv;
  const QString unnamed = tabs ? QStringLiteral("柱表.txt") : QStringLiteral("柱表.csv");
  const QString path = ask_save_path(this, QStringLiteral("柱表另存为"), kind, folder(),
                                     path_.isEmpty() ? unnamed : QFileInfo(path_).fileName());
  if (path.isEmpty()) return false;
  return save_to(path);
}

void ScheduleWindow::export_excel() {
  const QString base =
      path_.isEmpty() ? QStringLiteral("柱表") : QFileInfo(path_).completeBaseName();
  const QString path =
      ask_save_path(this, QStringLiteral("导出 Excel"), SavedFile::Excel, folder(), base + ".xlsx");
  if (path.isEmpty()) return;
  export_to(path);
}

void ScheduleWindow::copy() {
  // The selection's ranges, not its cells one by one: Ctrl+A on a long
  // schedule selects millions.
  const QItemSelection selection = view_->selectionModel()->selection();
  if (selection.isEmpty()) return;
  int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
    left = std::min(left, range.left());
    right = std::max(right, range.right());
  }
  const int rows = bottom - top + 1, columns = right - left + 1;
  const CellText cell = [&](int r, int c) { return model_->text(top + r, left + c); };
  auto* mime = new QMimeData;
  // UTF-8 as it is: no second copy of the text in UTF-16.
  mime->setData(QStringLiteral("text/plain"),
                QByteArray::fromStdString(tab_separated(rows, columns, cell)));
  // The HTML table is for word processors; a spreadsheet takes the text, and
  // for a whole long schedule the table would cost several times as much.
  if (static_cast<qint64>(rows) * columns <= kHtmlCells) {
    mime->setData(QStringLiteral("text/html"), html_table(rows, columns, cell));
  }
  QApplication::clipboard()->setMimeData(mime);
  statusBar()->showMessage(
      QStringLiteral("已复制 %1 行 %2 列").arg(bottom - top + 1).arg(right - left + 1), 5000);
}

void ScheduleWindow::paste() {
  const QString text = QApplication::clipboard()->text();
  const QModelIndex at = paste_anchor(*view_);
  const bool selected = at.isValid() && view_->selectionModel()->hasSelection();
  const QString done =
      model_->paste(text.toStdString(), selected ? at.row() : -1, selected ? at.column() : 0);
  statusBar()->showMessage(done, 8000);
}

void ScheduleWindow::insert_rows() {
  std::set<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedIndexes()) rows.insert(i.row());
  const int at = rows.empty() ? model_->rowCount() : *rows.begin();
  model_->insertRows(at, std::max<int>(1, static_cast<int>(rows.size())));
  view_->setCurrentIndex(model_->index(at, 0));
}

void ScheduleWindow::remove_rows() {
  std::set<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedIndexes()) rows.insert(i.row());
  model_->remove_rows({rows.begin(), rows.end()});
}

void ScheduleWindow::clear_cells() {
  model_->clear_cells(view_->selectionModel()->selectedIndexes());
}

int ScheduleWindow::current_row() const {
  const QModelIndex at = view_->currentIndex();
  return at.isValid() ? at.row() : -1;
}

void ScheduleWindow::show_row(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const ScheduleRow& computed = model_->computed(row);
  if (computed.polygon() != nullptr) {
    show_polygon_row(row);
    return;
  }
  if (computed.shape() == nullptr) {
    statusBar()->showMessage(
        QStringLiteral("第 %1 行的截面形状无法识别，不能打开计算窗口。").arg(row + 1), 8000);
    return;
  }
  const Shape& shape = *computed.shape();
  CalculatorWindow* window = open_calculator_(shape);
  if (window == nullptr) return;
  // The inputs as the row gives them, the defaults where it gives none.
  const std::vector<std::string> own = model_->cells(row);
  for (const Input& input : shape.inputs) {
    const std::optional<std::size_t> column = model_->columns().inputs[index(input.field)];
    const std::string_view text =
        column ? (*column < own.size() ? std::string_view(own[*column]) : "") : input.default_text;
    if (QLineEdit* field = window->field(input.field)) field->setText(qs(text));
  }
  window->take_row(row_inputs(model_->columns(), own));
  window->计算_Click();
}

void ScheduleWindow::show_polygon_row(int row) {
  const ScheduleColumns& columns = model_->columns();
  const std::vector<std::string> own = model_->cells(row);
  const auto cell = [&](std::optional<std::size_t> column) {
    return column && *column < own.size() ? own[*column] : std::string();
  };
  std::vector<CornerTexts> rings;
  const std::string outline = cell(columns.outline);
  if (outline.find_first_not_of(" \t") != std::string::npos) {
    // The corners as the row gives them: the outline, then the holes.
    std::vector<std::string> texts = {outline};
    for (std::size_t column : columns.holes) texts.push_back(cell(column));
    auto read = corner_rings(texts);
    if (const auto* problem = std::get_if<CornerProblem>(&read)) {
      const std::size_t column =
          problem->text == 0 ? *columns.outline : columns.holes[problem->text - 1];
      statusBar()->showMessage(QStringLiteral("第 %1 行 %2 列：%3")
                                   .arg(row + 1)
                                   .arg(qs(columns.names[column]), problem->chinese),
                               8000);
      return;
    }
    rings = std::get<std::vector<CornerTexts>>(std::move(read));
  } else {
    // A drawing's row: the loops its computation took, in millimetres.
    const PolygonEvaluation& taken = *model_->computed(row).polygon();
    if (!taken.ok() || taken.millimetres.polygons.size() != 1) {
      statusBar()->showMessage(QStringLiteral("第 %1 行：%2").arg(row + 1).arg(qs(taken.chinese)),
                               8000);
      return;
    }
    const Polygon& polygon = taken.millimetres.polygons.front();
    rings.push_back(corner_texts(polygon.outer));
    for (const Ring& hole : polygon.holes) rings.push_back(corner_texts(hole));
  }
  if (!open_custom_section_) return;
  RowInputs inputs = row_inputs(columns, own);
  const QString name = inputs.id.empty() ? QStringLiteral("第 %1 行").arg(row + 1) : qs(inputs.id);
  QPointer<CustomSectionWindow>& kept = row_windows_[name];
  CustomSectionWindow* window = kept && !kept->isWindowModified() ? kept.data() : nullptr;
  if (window == nullptr) window = open_custom_section_();
  if (window == nullptr) return;
  kept = window;
  window->show_row(name, std::move(rings), std::move(inputs));
  window->showNormal();
  window->raise();
  window->activateWindow();
}

bool ScheduleWindow::changes_settled() {
  if (model_->undo_stack()->isClean()) return true;
  const QString name = path_.isEmpty() ? QStringLiteral("未命名") : QFileInfo(path_).fileName();
  switch (ask_(this, name)) {
    case SaveAnswer::save:
      return save();
    case SaveAnswer::discard:
      return true;
    case SaveAnswer::cancel:
      return false;
  }
  return false;
}

void ScheduleWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!loading_ && dropped_file(event->mimeData()).kind == DroppedKind::schedule) {
    event->acceptProposedAction();
  }
}

void ScheduleWindow::dropEvent(QDropEvent* event) {
  const DroppedFile file = dropped_file(event->mimeData());
  if (loading_ || file.kind != DroppedKind::schedule) return;
  event->acceptProposedAction();
  // Opened once the drop is over: the question about unsaved changes, or a
  // long file's progress, would hold the file manager's drag meanwhile.
  QTimer::singleShot(0, this, [this, path = file.path] {
    if (!loading_ && changes_settled()) open_file(path);
  });
}

void ScheduleWindow::closeEvent(QCloseEvent* event) {
  if (exporting_) {
    event->ignore();  // the export's own cancel button stops it first
    return;
  }
  if (loading_) {
    // The window is in the middle of reading a file: that stops first, the
    // table staying as it was, and then the window closes.
    stop_loading_ = true;
    close_when_loaded_ = true;
    event->ignore();
    return;
  }
  if (changes_settled()) {
    recovery_timer_->stop();
    recovery_.remove();  // saved or given up
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace kolbrant::app
