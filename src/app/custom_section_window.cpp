#include "app/custom_section_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <filesystem>
#include <set>

#include "app/choice_box.h"
#include "app/corner_file.h"
#include "app/details_window.h"
#include "app/file_drop.h"
#include "app/fonts.h"
#include "app/paste_anchor.h"
#include "app/print_preview.h"
#include "app/qs.h"
#include "app/reinforcement_tabs.h"
#include "app/save_dialog.h"
#include "app/section_sheet.h"
#include "app/text_colour.h"
#include "app/whole_file.h"
#include "cad/dxf_export.h"
#include "calc/details.h"
#include "section/check.h"

namespace kolbrant::app {

namespace {

// A corner as a table shows it: twelve digits, enough for a tenth of a
// micrometre across a hundred metres, without a drawing's last-bit noise.
QString corner_text(double millimetres) { return QString::number(millimetres, 'g', 12); }

// The properties, a row each: 特性, 符号, 数值 (five digits; the full value
// as the tooltip), 单位.
class PropertyTable : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void set_rows(std::vector<PropertyRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 4;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const PropertyRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole && index.column() == 2) return full(row.value);
    if (role == Qt::TextAlignmentRole && index.column() == 2) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0:
        return row.name;
      case 1:
        return row.symbol;
      case 2:
        return shown(row.value);
      default:
        return row.unit;
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    const QString names[] = {QStringLiteral("特性"), QStringLiteral("符号"), QStringLiteral("数值"),
                             QStringLiteral("单位")};
    return names[section];
  }

 private:
  std::vector<PropertyRow> rows_;
};

// Commits every keystroke, so that the drawing follows the typing; the
// keystrokes of one editor are one step to undo.
class CornerDelegate : public QStyledItemDelegate {
 public:
  CornerDelegate(CornerModel* model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      static int sessions = 0;
      const int session = ++sessions;
      const QPersistentModelIndex at(index);
      CornerModel* model = model_;
      connect(line, &QLineEdit::textEdited, line, [model, at, session](const QString& text) {
        if (at.isValid()) model->type(at.row(), at.column(), text, session);
      });
    }
    return editor;
  }

 private:
  CornerModel* model_;
};

// Why a drawing gives no section: no closed loop, and what the reader passed over.
QString no_loops(const QString& name, const cad::DxfDrawing& drawing, const cad::DxfLoops& found) {
  QString why =
      QStringLiteral("“%1”中没有闭合的环（闭合的多段线、圆，或首尾相连的直线和圆弧）。").arg(name);
  for (const cad::DxfNote& n : drawing.notes) why += QLatin1Char('\n') + qs(n.message.chinese);
  for (const cad::DxfNote& n : found.notes) why += QLatin1Char('\n') + qs(n.message.chinese);
  return why;
}

}  // namespace

// The section to scale, drawn by the same code as the sheet.
class SectionPreview : public QWidget {
 public:
  explicit SectionPreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  void set_section(const CustomSection* s) {
    section_ = s;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (section_) paint_custom_drawing(painter, QRectF(rect()).adjusted(4, 4, -4, -4), *section_);
  }

 private:
  const CustomSection* section_ = nullptr;
};

std::optional<double> ask_drawing_units(QWidget* window, const QString& units) {
  constexpr double kMillimetres[] = {1.0, 10.0, 1000.0};  // of one unit: mm, cm, m
  const int unit =
      ask_choice(window, QMessageBox::Question, QStringLiteral("图形单位"),
                 QStringLiteral("图形的单位为“%1”，不能自动换算。图中的一个单位是：").arg(units),
                 {{QStringLiteral("毫米"), QMessageBox::AcceptRole},
                  {QStringLiteral("厘米"), QMessageBox::AcceptRole},
                  {QStringLiteral("米"), QMessageBox::AcceptRole},
                  {QStringLiteral("取消"), QMessageBox::RejectRole}},
                 0, 3);
  if (unit == 3) return std::nullopt;
  return kMillimetres[unit];
}

SaveAnswer ask_to_save_corners(QWidget* window, const QString& name) {
  return ask_to_save_changes(window, QStringLiteral("自定义截面"),
                             QStringLiteral("“%1”的角点已修改，是否保存？").arg(name));
}

CustomSectionWindow::CustomSectionWindow(FailureReporter report, SaveQuestion ask,
                                         UnitQuestion ask_units, DiscardQuestion discard)
    : report_(std::move(report)),
      ask_(std::move(ask)),
      discard_(std::move(discard)),
      ask_units_(std::move(ask_units)),
      corners_(new SectionCorners(this)),
      loops_(new LoopModel(this)) {
  setObjectName(QStringLiteral("custom"));
  setAcceptDrops(true);     // a drawing from a file manager
  setFont(song_latin(10));  // the details window's: the same results in the same face

  // The drawing's loops, shown once a drawing is imported.
  loop_box_ = new QGroupBox(QStringLiteral("DXF 图形中的闭合环（勾选外轮廓和孔）"), this);
  drawing_info_ = new QLabel(loop_box_);
  drawing_info_->setWordWrap(true);
  loop_view_ = new QTableView(loop_box_);
  loop_view_->setObjectName(QStringLiteral("loops"));
  loop_view_->setModel(loops_);
  loop_view_->verticalHeader()->hide();
  loop_view_->verticalHeader()->setDefaultSectionSize(table_row_height(font()));
  loop_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  loop_view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  chord_ = new QDoubleSpinBox(loop_box_);
  chord_->setObjectName(QStringLiteral("chord"));
  chord_->setRange(0.01, 100);
  chord_->setDecimals(2);
  chord_->setSingleStep(0.1);
  chord_->setValue(0.5);
  chord_->setSuffix(QStringLiteral(" mm"));
  chord_->setToolTip(QStringLiteral("圆弧以弦代替时，弦与圆弧之间的最大距离"));
  notes_ = new QLabel(loop_box_);
  notes_->setWordWrap(true);
  auto* chord_row = new QFormLayout;
  chord_row->addRow(QStringLiteral("圆弧弦高误差："), chord_);
  auto* loop_layout = new QVBoxLayout(loop_box_);
  loop_layout->addWidget(drawing_info_);
  loop_layout->addWidget(loop_view_, 1);
  loop_layout->addLayout(chord_row);
  loop_layout->addWidget(notes_);
  loop_box_->hide();

  // The corner tables.
  auto* corner_box = new QGroupBox(QStringLiteral("角点坐标（u 向右，v 向上，mm）"), this);
  tabs_ = new QTabWidget(corner_box);
  tabs_->setObjectName(QStringLiteral("rings"));
  auto* edit_row = new QHBoxLayout;
  struct Button {
    const char* caption;
    void (CustomSectionWindow::*click)();
  };
  const Button edits[] = {{"插入行", &CustomSectionWindow::insert_rows},
                          {"删除行", &CustomSectionWindow::remove_rows},
                          {"添加孔", &CustomSectionWindow::add_hole},
                          {"删除孔", &CustomSectionWindow::remove_hole}};
  for (const Button& b : edits) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), corner_box);
    button->setObjectName(QString::fromUtf8(b.caption));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.click);
    edit_row->addWidget(button);
  }
  edit_row->addStretch();
  message_ = new QLabel(corner_box);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* corner_layout = new QVBoxLayout(corner_box);
  corner_layout->addWidget(tabs_, 1);
  corner_layout->addLayout(edit_row);
  corner_layout->addWidget(message_);

  auto* left = new QSplitter(Qt::Vertical, this);
  left->addWidget(loop_box_);
  left->addWidget(corner_box);
  left->setStretchFactor(0, 2);
  left->setStretchFactor(1, 3);

  // The section's details.
  auto* details = new QWidget(this);
  preview_ = new SectionPreview(details);
  preview_->setObjectName(QStringLiteral("drawing"));
  auto* properties = new PropertyTable(this);
  properties_ = new QTableView(details);
  properties_->setObjectName(QStringLiteral("properties"));
  properties_->setModel(properties);
  properties_->verticalHeader()->hide();
  properties_->verticalHeader()->setDefaultSectionSize(table_row_height(font()));
  properties_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The units take the width left (a stretched last section keeps at least
  // the header's default width, wider than they need).
  properties_->horizontalHeader()->setSectionResizeMode(properties->columnCount() - 1,
                                                        QHeaderView::Stretch);
  // Every column whole, beside a vertical scroll bar should it come: the
  // drawing gives up the width rather than the table scroll sideways. The
  // columns take their widths from their contents as the table lays out.
  connect(properties_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    const QHeaderView* header = properties_->horizontalHeader();
    const int last = header->count() - 1;
    int width = 2 * properties_->frameWidth() +
                properties_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < last; ++c) width += header->sectionSize(c);
    if (last >= 0) {
      // The last column takes the width left: what its contents need.
      width += std::max(static_cast<const QAbstractItemView*>(properties_)->sizeHintForColumn(last),
                        header->sectionSizeHint(last));
    }
    properties_->setMinimumWidth(width);
  });
  findings_ = new QListWidget(details);
  findings_->setObjectName(QStringLiteral("findings"));
  findings_->setWordWrap(true);
  auto* result_row = new QHBoxLayout;
  const Button results[] = {{"详细…", &CustomSectionWindow::show_details},
                            {"复制", &CustomSectionWindow::copy},
                            {"打印…", &CustomSectionWindow::print},
                            {"导出 PDF…", &CustomSectionWindow::export_pdf},
                            {"导出 DXF…", &CustomSectionWindow::export_dxf}};
  for (const Button& b : results) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), details);
    button->setObjectName(QString::fromUtf8(b.caption));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.click);
    result_row->addWidget(button);
    result_buttons_ << button;
  }
  result_row->addStretch();
  auto* checks =
      new QLabel(QStringLiteral("JGJ 149 检查（《混凝土异形柱结构技术规程》）"), details);
  checks->setFont(song_latin(10, true));
  auto* note =
      new QLabel(QString::fromUtf8(kEquivalentRectangleNote.data(),
                                   static_cast<qsizetype>(kEquivalentRectangleNote.size())),
                 details);
  note->setWordWrap(true);
  auto* top = new QHBoxLayout;
  top->addWidget(preview_, 3);
  top->addWidget(properties_, 2);
  auto* details_layout = new QVBoxLayout(details);
  details_layout->addLayout(result_row);
  details_layout->addLayout(top, 3);
  details_layout->addWidget(checks);
  details_layout->addWidget(findings_, 1);
  details_layout->addWidget(note);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(left);
  split->addWidget(details);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  setCentralWidget(split);

  connect(corners_, &SectionCorners::rings_changed, this, &CustomSectionWindow::rebuild_tabs);
  connect(corners_, &SectionCorners::corners_changed, this, &CustomSectionWindow::evaluate);
  connect(corners_, &SectionCorners::source_changed, this, &CustomSectionWindow::show_source);
  connect(corners_->undo_stack(), &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  connect(loops_, &LoopModel::chosen_changed, this, [this] { take_chosen_loops(); });
  connect(chord_, &QDoubleSpinBox::valueChanged, this, &CustomSectionWindow::set_chord_error);
  build_menus();
  rebuild_tabs();
  evaluate();
  setWindowTitle(QStringLiteral("自定义截面 — %1[*]").arg(name_));
  resize(1180, 760);
}

void CustomSectionWindow::build_menus() {
  const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                          void (CustomSectionWindow::*slot)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  add(file, QStringLiteral("导入 DXF(&O)…"), QKeySequence::Open, &CustomSectionWindow::import_dxf);
  add(file, QStringLiteral("打开角点…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
      &CustomSectionWindow::open_corners);
  QAction* save = file->addAction(QStringLiteral("保存角点(&S)…"));
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, &CustomSectionWindow::save_corners);
  file->addSeparator();
  add(file, QStringLiteral("打印(&P)…"), QKeySequence::Print, &CustomSectionWindow::print);
  add(file, QStringLiteral("导出 PDF…"), QKeySequence(), &CustomSectionWindow::export_pdf);
  add(file, QStringLiteral("导出 DXF…"), QKeySequence(), &CustomSectionWindow::export_dxf);
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("关闭(&C)"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  QAction* undo = corners_->undo_stack()->createUndoAction(this, QStringLiteral("撤销"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = corners_->undo_stack()->createRedoAction(this, QStringLiteral("重做"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  add(edit, QStringLiteral("复制结果(&C)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
      &CustomSectionWindow::copy);
  add(edit, QStringLiteral("粘贴角点(&P)"), QKeySequence::Paste, &CustomSectionWindow::paste);
  add(edit, QStringLiteral("插入行(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
      &CustomSectionWindow::insert_rows);
  add(edit, QStringLiteral("删除行(&D)"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
      &CustomSectionWindow::remove_rows);
  edit->addSeparator();
  add(edit, QStringLiteral("添加孔(&H)"), QKeySequence(), &CustomSectionWindow::add_hole);
  add(edit, QStringLiteral("删除孔"), QKeySequence(), &CustomSectionWindow::remove_hole);
}

QTableView* CustomSectionWindow::ring_view(int ring) const {
  return qobject_cast<QTableView*>(tabs_->widget(ring));
}

QString CustomSectionWindow::message() const { return message_->text(); }

void CustomSectionWindow::rebuild_tabs() {
  const int current = tabs_->currentIndex();
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    page->deleteLater();
  }
  const std::vector<CornerModel*>& rings = corners_->rings();
  for (std::size_t r = 0; r < rings.size(); ++r) {
    auto* view = new QTableView(tabs_);
    view->setObjectName(QStringLiteral("ring %1").arg(r));
    view->setModel(rings[r]);
    view->setItemDelegate(new CornerDelegate(rings[r], view));
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->setDefaultSectionSize(table_row_height(view->font()));
    tabs_->addTab(view, ring_name(r));
  }
  tabs_->setCurrentIndex(std::clamp(current, 0, tabs_->count() - 1));
}

void CustomSectionWindow::evaluate() {
  // The rings whose corners all read, for a drawing even of no section.
  std::vector<Ring> typed;
  for (const CornerModel* ring : corners_->rings()) {
    Ring corners;
    bool whole = true;
    for (const CornerText& c : ring->corners()) {
      if (c.u.trimmed().isEmpty() && c.v.trimmed().isEmpty()) continue;
      const std::optional<double> u = number_of(c.u), v = number_of(c.v);
      if (!u || !v) {
        whole = false;
        break;
      }
      corners.push_back({*u, *v});
    }
    if (whole && !corners.empty()) typed.push_back(std::move(corners));
  }
  const auto texts = corners_->texts();
  bool blank = false;
  if (const auto* problem = std::get_if<QString>(&texts)) {
    section_ = CustomSection{name_, std::move(typed), {}, {}, *problem, nullptr};
  } else if (std::get<PolygonTexts>(texts).outline.empty()) {
    blank = true;
    section_ = CustomSection{name_,
                             {},
                             {},
                             {},
                             QStringLiteral("输入外轮廓的角点（逆时针或顺时针均可），"
                                            "或导入 DXF 图形（Ctrl+O）。"),
                             nullptr};
  } else {
    section_ = evaluate_custom(name_, std::move(typed), std::get<PolygonTexts>(texts));
  }

  if (blank || section_.ok()) {
    clear_text_colour(message_);
  } else {
    set_text_colour(message_, kWrongColour);
  }
  message_->setText(section_.ok() ? QString() : section_.problem);
  preview_->set_section(&section_);
  static_cast<PropertyTable*>(properties_->model())
      ->set_rows(section_.ok() ? property_rows(*section_.evaluation.properties)
                               : std::vector<PropertyRow>());
  findings_->clear();
  for (const QString& line : leg_lines(section_)) {
    auto* item = new QListWidgetItem(line, findings_);
    if (line.contains(QStringLiteral("不满足"))) item->setForeground(QColor(176, 0, 0));
  }
  for (QPushButton* b : result_buttons_) b->setEnabled(section_.ok());
  if (details_ && section_.details) details_->show_section(section_.details);
}

void CustomSectionWindow::report(const QString& text, bool warning) {
  report_(this, {QStringLiteral("导入 DXF"), text, warning});
}

void CustomSectionWindow::import_dxf() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("导入 DXF"), folder,
                                   QStringLiteral("DXF 图形 (*.dxf *.DXF);;所有文件 (*)"));
  if (!path.isEmpty()) import_file(path);
}

bool CustomSectionWindow::import_file(const QString& path) {
  if (reading_) return false;
  const QString name = QFileInfo(path).fileName();
  reading_ = true;
  cancel_requested_ = false;

  // The reading runs on a worker thread; this one keeps the window painted
  // and the progress bar's 取消 heard.
  std::atomic<std::uint64_t> done{0}, total{0};
  std::atomic<bool> cancel{false};
  std::optional<std::variant<cad::DxfDrawing, cad::DxfProblem>> read;
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  const cad::DxfLimits limits = limits_;
  QThread* worker = QThread::create([&] {
    read = cad::read_dxf(
        file,
        [&](std::uint64_t d, std::uint64_t t) {
          done = d;
          total = t;
          return !cancel.load();
        },
        limits);
  });
  QProgressDialog progress(QStringLiteral("正在读入“%1”…").arg(name), QStringLiteral("取消"), 0,
                           1000, this);
  progress.setObjectName(QStringLiteral("reading"));
  progress.setWindowTitle(QStringLiteral("导入 DXF"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(progress_delay_);  // shown only for a file that takes a while
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setValue(0);
  connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
  QTimer tick;
  tick.setInterval(50);
  connect(&tick, &QTimer::timeout, &progress, [&] {
    if (cancel_requested_ || progress.wasCanceled()) cancel = true;
    const std::uint64_t t = total.load();
    if (t > 0) progress.setValue(static_cast<int>(std::min<std::uint64_t>(done * 1000 / t, 999)));
  });
  QEventLoop loop;
  connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  tick.start();
  loop.exec();
  worker->wait();
  delete worker;
  tick.stop();
  progress.reset();
  reading_ = false;
  if (cancel_requested_) {
    close();  // the window was closed while it read
    return false;
  }

  if (const auto* problem = std::get_if<cad::DxfProblem>(&*read)) {
    if (problem->kind != cad::DxfProblem::Kind::Cancelled) report(qs(problem->message.chinese));
    return false;
  }
  cad::DxfDrawing drawing = std::get<cad::DxfDrawing>(std::move(*read));
  double per_unit = 1;
  if (drawing.units.mm_per_unit) {
    per_unit = *drawing.units.mm_per_unit;
  } else {
    const QString units = drawing.units.name.chinese.empty()
                              ? QStringLiteral("代码 %1").arg(drawing.units.code)
                              : qs(drawing.units.name.chinese);
    const std::optional<double> asked = ask_units_(this, units);
    if (!asked) return false;
    per_unit = *asked;
  }
  cad::DxfLoops found = loops_in(drawing, per_unit);
  if (found.loops.empty()) {
    report(no_loops(name, drawing, found));
    return false;
  }
  if (std::ranges::all_of(found.loops, [](const cad::DxfLoop& l) { return l.self_intersecting; })) {
    report(QStringLiteral("“%1”中的 %2 个闭合环都自相交（边相互交叉或接触），不能作为截面的轮廓。")
               .arg(name)
               .arg(found.loops.size()));
    return false;
  }
  drawing_ = std::move(drawing);
  drawing_name_ = name;
  mm_per_unit_ = per_unit;
  corner_path_.clear();  // the corners come from the drawing now
  folder_ = QFileInfo(path).absolutePath();
  show_loops(std::move(found), QStringLiteral("导入 %1").arg(name));
  // The corners are the drawing's, kept in its file: nothing typed to lose yet.
  corners_->undo_stack()->setClean();
  return true;
}

cad::DxfLoops CustomSectionWindow::loops_in(const cad::DxfDrawing& drawing,
                                            double mm_per_unit) const {
  cad::LoopOptions options;
  options.mm_per_unit = mm_per_unit;
  options.chord_error_mm = chord_->value();
  return cad::find_loops(drawing, options);
}

void CustomSectionWindow::set_chord_error(double millimetres) {
  if (chord_->value() != millimetres) {
    chord_->setValue(millimetres);  // comes back here through the signal
    return;
  }
  if (!drawing_) return;
  cad::DxfLoops found = loops_in(*drawing_, mm_per_unit_);
  if (found.loops.empty()) {
    report(no_loops(name_, *drawing_, found));
    return;
  }
  show_loops(std::move(found), QStringLiteral("弦高误差 %1 mm").arg(millimetres));
}

void CustomSectionWindow::show_loops(cad::DxfLoops found, const QString& text) {
  QStringList notes;
  for (const cad::DxfNote& n : drawing_->notes) notes << qs(n.message.chinese);
  for (const cad::DxfNote& n : found.notes) notes << qs(n.message.chinese);
  const std::vector<std::size_t> chosen = cad::preselect(found);
  const std::size_t count = found.loops.size();
  loops_->set_loops(std::move(found), chosen);
  drawing_info_->setText(QStringLiteral("%1：%2，图中 1 单位 = %3 mm，文字编码 %4，闭合环 %5 个")
                             .arg(drawing_name_, qs(drawing_->release))
                             .arg(mm_per_unit_)
                             .arg(qs(drawing_->encoding))
                             .arg(count));
  notes_->setText(notes.join(QLatin1Char('\n')));
  notes_->setVisible(!notes.isEmpty());
  loop_box_->show();
  corners_->undo_stack()->beginMacro(text);
  take_chosen_loops();
  corners_->undo_stack()->endMacro();
}

void CustomSectionWindow::take_chosen_loops() {
  const cad::DxfLoops& loops = loops_->loops();
  const std::vector<std::size_t> chosen = loops_->chosen();
  if (chosen.empty()) {
    message_->setText(QStringLiteral("未勾选任何闭合环：角点保持不变。"));
    return;
  }
  const auto made = cad::section_from_loops(loops, chosen);
  if (const auto* why = std::get_if<cad::DxfMessage>(&made)) {
    set_text_colour(message_, kWrongColour);
    message_->setText(QStringLiteral("所选的环不构成截面：") + qs(why->chinese));
    return;
  }
  const cad::ImportedSection& section = std::get<cad::ImportedSection>(made);
  if (section.geometry.polygons.size() != 1) {
    set_text_colour(message_, kWrongColour);
    message_->setText(
        QStringLiteral("所选的环构成 %1 块互不相连的截面：只能选一个外轮廓及其中的孔。")
            .arg(section.geometry.polygons.size()));
    return;
  }
  // The outline, then its holes, as the loops were drawn; the corners from
  // the lower left corner of the outline, as the tables take them.
  std::vector<CornerTexts> rings;
  for (std::size_t k : section.loops.front()) {
    CornerTexts& texts = rings.emplace_back();
    for (SectionPoint p : loops.loops[k].corners) {
      texts.push_back(
          {corner_text(p.u - section.origin_mm.u), corner_text(p.v - section.origin_mm.v)});
    }
  }
  corners_->replace_rings(rings, QStringLiteral("选用闭合环"), drawing_name_);
}

QString CustomSectionWindow::save_corners_to(const QString& path) {
  const auto texts = corners_->texts();
  if (const auto* problem = std::get_if<QString>(&texts)) {
    return QStringLiteral("角点有误，未保存：") + *problem;
  }
  if (std::get<PolygonTexts>(texts).outline.empty()) return QStringLiteral("没有角点可保存。");
  const QByteArray bytes =
      QByteArray::fromStdString(corner_file_text(std::get<PolygonTexts>(texts)));
  const std::optional<QString> error = save_whole_file(
      path, FileAction::save, [&bytes](QIODevice& f) { return f.write(bytes) == bytes.size(); });
  if (error) return *error;
  corner_path_ = path;
  folder_ = QFileInfo(path).absolutePath();
  corners_->set_source(QFileInfo(path).fileName());  // the sheet's 构件编号 too
  corners_->undo_stack()->setClean();
  return {};
}

QString CustomSectionWindow::open_corners_from(const QString& path) {
  auto read = read_corner_file(path);
  if (const auto* problem = std::get_if<QString>(&read)) {
    return QStringLiteral("无法从“%1”读出角点：%2").arg(QFileInfo(path).fileName(), *problem);
  }
  corner_path_ = path;
  folder_ = QFileInfo(path).absolutePath();
  take_corners(QFileInfo(path).fileName(), std::get<std::vector<CornerTexts>>(std::move(read)));
  return {};
}

void CustomSectionWindow::show_row(const QString& name, std::vector<CornerTexts> rings,
                                   RowInputs row) {
  corner_path_.clear();  // kept in the schedule, not in a file of their own
  row_ = std::move(row);
  take_corners(name, std::move(rings));
  fill_tabs_from_row();
}

void CustomSectionWindow::take_corners(const QString& name, std::vector<CornerTexts> rings) {
  // The corners no longer come from the drawing whose loops are listed; an
  // undo brings them back, and the list with them.
  corners_->replace_rings(std::move(rings), QStringLiteral("打开 %1").arg(name), name);
  corners_->undo_stack()->setClean();
}

void CustomSectionWindow::show_source() {
  name_ = corners_->source();
  setWindowTitle(QStringLiteral("自定义截面 — %1[*]").arg(name_));
  // The drawing's loops are listed while the corners are the drawing's.
  loop_box_->setVisible(drawing_.has_value() && name_ == drawing_name_);
  evaluate();  // the section, and its sheet, are named by it
}

void CustomSectionWindow::fill_tabs_from_row() {
  if (!row_ || !details_) return;
  details_->reinforcement()->set_row(row_->reinforcement, row_->loads);
  row_.reset();
}

bool CustomSectionWindow::save_corners() {
  QString path = corner_path_;
  if (path.isEmpty()) {
    path = ask_save_path(this, QStringLiteral("保存角点"), SavedFile::Csv, folder_,
                         QFileInfo(name_).completeBaseName());
    if (path.isEmpty()) return false;
  }
  if (const QString error = save_corners_to(path); !error.isEmpty()) {
    report_(this, {QStringLiteral("保存角点"), error});
    return false;
  }
  return true;
}

void CustomSectionWindow::open_corners() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("打开角点"), folder,
                                   QStringLiteral("柱表 CSV (*.csv *.CSV);;所有文件 (*)"));
  if (path.isEmpty()) return;
  if (const QString error = open_corners_from(path); !error.isEmpty()) {
    report_(this, {QStringLiteral("打开角点"), error});
  }
}

void CustomSectionWindow::paste() {
  const int ring = std::max(tabs_->currentIndex(), 0);
  QTableView* view = ring_view(ring);
  CornerModel* model = corners_->rings()[static_cast<std::size_t>(ring)];
  const QModelIndex at = view ? paste_anchor(*view) : QModelIndex();
  const int row = at.isValid() ? at.row() : model->rowCount();
  if (!model->paste(row, QApplication::clipboard()->text())) {
    report_(this, {QStringLiteral("粘贴角点"),
                   QStringLiteral("剪贴板中没有角点：每行应有 u 和 v 两格（从表格复制，"
                                  "或以逗号、空格分隔）。"),
                   true});
  }
}

void CustomSectionWindow::insert_rows() {
  const int ring = std::max(tabs_->currentIndex(), 0);
  QTableView* view = ring_view(ring);
  CornerModel* model = corners_->rings()[static_cast<std::size_t>(ring)];
  const QModelIndex at = view ? view->currentIndex() : QModelIndex();
  // Before the current row, or after the last: a new corner where the user is.
  model->insertRows(at.isValid() ? at.row() : model->rowCount(), 1);
}

void CustomSectionWindow::remove_rows() {
  const int ring = std::max(tabs_->currentIndex(), 0);
  QTableView* view = ring_view(ring);
  CornerModel* model = corners_->rings()[static_cast<std::size_t>(ring)];
  if (!view) return;
  std::set<int> rows;
  for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) rows.insert(i.row());
  if (rows.empty() && view->currentIndex().isValid()) rows.insert(view->currentIndex().row());
  if (rows.empty()) return;
  // Runs of adjacent rows, the last first, so that the earlier keep their places.
  corners_->undo_stack()->beginMacro(QStringLiteral("删除 %1 行").arg(rows.size()));
  for (auto it = rows.rbegin(); it != rows.rend();) {
    int last = *it, first = last;
    while (++it != rows.rend() && *it == first - 1) --first;
    model->removeRows(first, last - first + 1);
  }
  corners_->undo_stack()->endMacro();
}

void CustomSectionWindow::add_hole() {
  corners_->add_hole();
  tabs_->setCurrentIndex(tabs_->count() - 1);
}

void CustomSectionWindow::remove_hole() {
  const int ring = tabs_->currentIndex();
  if (ring < 1) {
    report_(this, {QStringLiteral("删除孔"), QStringLiteral("外轮廓不能删除：请先选中一个孔的表。"),
                   true});
    return;
  }
  corners_->remove_hole(ring);
}

void CustomSectionWindow::copy() {
  if (!section_.details) return;
  auto* mime = new QMimeData;
  mime->setText(as_tsv(*section_.details));
  mime->setHtml(as_html(*section_.details));
  QApplication::clipboard()->setMimeData(mime);
}

void CustomSectionWindow::print() {
  if (!section_.details) return;
  const std::shared_ptr<const EvaluatedSection> details = section_.details;
  const Sheet sheet = this->sheet();
  const QString error =
      print_preview(this, QStringLiteral("打印预览 — 自定义截面计算书"), sheet.page_count(),
                    [&sheet](QPainter& painter, const QRectF& page, int index) {
                      paint_sheet_page(painter, page, sheet, index);
                    });
  if (!error.isEmpty()) report_(this, {QStringLiteral("打印"), error});
}

Sheet CustomSectionWindow::sheet() const {
  // The same sheet as its details window's: the project's name, and the
  // reinforcement's and the loads' pages typed there.
  return Sheet{*section_.details, QDate::currentDate(),
               details_ ? details_->sheet_pages() : std::vector<SheetPage>{}, sheet_project()};
}

void CustomSectionWindow::show_details() {
  if (!section_.details) return;
  if (!details_) {
    details_ = new DetailsWindow(QStringLiteral("自定义截面"), this);
    details_->setWindowFlag(Qt::Window);
  }
  details_->show_section(section_.details);
  fill_tabs_from_row();
  details_->show();
  details_->raise();
}

QString CustomSectionWindow::export_pdf_to(const QString& path) {
  if (!section_.details) return section_.problem;
  const QString error = write_pdf(path, sheet());
  return error.isEmpty()
             ? QString()
             : QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), error);
}

QString CustomSectionWindow::export_dxf_to(const QString& path) {
  if (!section_.details) return section_.problem;
  const std::optional<cad::ExportProblem> problem =
      cad::export_section_dxf(std::filesystem::path(path.toStdU16String()), *section_.details);
  return problem ? qs(problem->chinese) : QString();
}

void CustomSectionWindow::export_pdf() {
  if (!section_.ok()) return;
  const QString path =
      ask_save_path(this, QStringLiteral("导出 PDF"), SavedFile::Pdf, folder_,
                    QStringLiteral("自定义截面-%1").arg(QFileInfo(name_).completeBaseName()));
  if (path.isEmpty()) return;
  if (const QString error = export_pdf_to(path); !error.isEmpty()) {
    report_(this, {QStringLiteral("导出 PDF"), error});
  }
}

void CustomSectionWindow::export_dxf() {
  if (!section_.ok()) return;
  const QString path =
      ask_save_path(this, QStringLiteral("导出 DXF"), SavedFile::Dxf, folder_,
                    QStringLiteral("自定义截面-%1").arg(QFileInfo(name_).completeBaseName()));
  if (path.isEmpty()) return;
  if (const QString error = export_dxf_to(path); !error.isEmpty()) {
    report_(this, {QStringLiteral("导出 DXF"), error});
  }
}

void CustomSectionWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!reading_ && dropped_file(event->mimeData()).kind == DroppedKind::drawing) {
    event->acceptProposedAction();
  }
}

void CustomSectionWindow::dropEvent(QDropEvent* event) {
  const DroppedFile file = dropped_file(event->mimeData());
  if (reading_ || file.kind != DroppedKind::drawing) return;
  event->acceptProposedAction();
  // Read once the drop is over, so that the file manager's drag is not held.
  QTimer::singleShot(0, this, [this, path = file.path] { import_file(path); });
}

void CustomSectionWindow::closeEvent(QCloseEvent* event) {
  if (reading_) {
    // Stop the reading first; the window closes when it has stopped.
    cancel_requested_ = true;
    event->ignore();
    return;
  }
  if (!corners_->undo_stack()->isClean() && corners_->has_corners()) {
    switch (ask_(this, name_)) {
      case SaveAnswer::save:
        if (!save_corners()) {
          event->ignore();
          return;
        }
        break;
      case SaveAnswer::discard:
        break;
      case SaveAnswer::cancel:
        event->ignore();
        return;
    }
  }
  if (!details_may_close(details_.data(), discard_, this, windowTitle().remove("[*]"))) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace kolbrant::app
