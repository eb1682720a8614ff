#include "app/details_window.h"

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/print_preview.h"
#include "app/qs.h"
#include "app/reinforcement_tabs.h"
#include "app/save_dialog.h"
#include "app/text_colour.h"
#include "app/text_delegate.h"
#include "cad/dxf_export.h"

namespace kolbrant::app {

namespace {

const QColor kFails(0xb0, 0x00, 0x00);

}  // namespace

void PropertiesModel::set_section(std::shared_ptr<const Section> section) {
  beginResetModel();
  section_ = std::move(section);
  endResetModel();
}

int PropertiesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !section_ ? 0 : static_cast<int>(section_->rows.size());
}

int PropertiesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 4;
}

QVariant PropertiesModel::data(const QModelIndex& index, int role) const {
  if (!section_ || !index.isValid()) return {};
  const DetailRow& row = section_->rows[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role == Qt::ToolTipRole && index.column() == 2) {
    if (row.value) return full(*row.value) + (row.note.empty() ? QString() : "\n" + qs(row.note));
    if (row.text.empty()) return qs(kNoRealSectionNote);
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return qs(row.chinese);
    case 1:
      return qs(row.symbol);
    case 2:
      if (row.value) return shown(*row.value);
      return row.text.empty() ? QStringLiteral("—") : QString::fromStdString(row.text);
    default:
      return unit_cell(row);
  }
}

QVariant PropertiesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const QString kTitles[] = {QStringLiteral("特性"), QStringLiteral("符号"),
                                    QStringLiteral("数值"), QStringLiteral("单位")};
  return section >= 0 && section < 4 ? kTitles[section] : QVariant();
}

void SectionView::set_section(std::shared_ptr<const Section> section) {
  section_ = std::move(section);
  update();
}

void SectionView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (section_) paint_drawing(p, QRectF(rect()).adjusted(6, 6, -6, -6), *section_);
}

DetailsWindow::DetailsWindow(const QString& calculator_caption, QWidget* parent)
    : QWidget(parent, Qt::Window), caption_(calculator_caption) {
  setObjectName(QStringLiteral("截面详情"));
  setWindowTitle(QStringLiteral("截面详情 — ") + caption_);
  setFont(song_latin(10));
  resize(900, 640);

  view_ = new SectionView(this);
  view_->setAttribute(Qt::WA_OpaquePaintEvent);  // paints all of itself: nothing beneath to fill
  view_->setObjectName(QStringLiteral("drawing"));
  view_->setMinimumSize(320, 300);

  tabs_ = new QTabWidget(this);
  tabs_->setTabBarAutoHide(true);
  tabs_->setDocumentMode(true);
  model_ = new PropertiesModel(this);
  // Made in the tab widget, where it is going: moving it there from the
  // window would lay its headers out again.
  table_ = new QTableView(tabs_);
  table_->setObjectName(QStringLiteral("properties"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // The keyboard reaches every row: Tab to the table, arrows to move, and
  // Ctrl+Shift+C (or the context menu) copies the rows selected; Ctrl+C,
  // 复制, stays the whole table.
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setFocusPolicy(Qt::StrongFocus);
  table_->setTabKeyNavigation(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setItemDelegate(new TextDelegate(table_));
  table_->verticalHeader()->setDefaultSectionSize(table_row_height(font()));

  inputs_ = new QLabel(this);
  inputs_->setObjectName(QStringLiteral("inputs"));

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  set_text_colour(message_, kFails);  // the colour of the failing findings

  findings_ = new QListWidget(this);
  findings_->setObjectName(QStringLiteral("findings"));
  findings_->setUniformItemSizes(true);  // one line each: no layout of every item to size it
  findings_->setItemDelegate(new TextDelegate(findings_));
  findings_->setFocusPolicy(Qt::StrongFocus);
  findings_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* copy_selected = new QAction(QStringLiteral("复制所选数值"), this);
  copy_selected->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  copy_selected->setShortcutContext(Qt::WindowShortcut);
  connect(copy_selected, &QAction::triggered, this, &DetailsWindow::copy_selected);
  addAction(copy_selected);
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(table_), static_cast<QAbstractItemView*>(findings_)}) {
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addAction(copy_selected);
  }

  notes_ = new QLabel(this);
  notes_->setObjectName(QStringLiteral("notes"));
  notes_->setWordWrap(true);

  struct Button {
    const char* caption;
    QKeySequence keys;
    void (DetailsWindow::*click)();
  };
  const Button buttons[] = {
      {"复制", QKeySequence::Copy, &DetailsWindow::复制_Click},
      {"打印…", QKeySequence::Print, &DetailsWindow::打印_Click},
      {"导出 PDF…", QKeySequence(), &DetailsWindow::导出PDF_Click},
      {"导出 DXF…", QKeySequence(), &DetailsWindow::导出DXF_Click},
  };
  auto* row = new QHBoxLayout;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromUtf8(b.caption));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.click);
    if (!b.keys.isEmpty()) {
      auto* action = new QAction(this);
      action->setShortcut(b.keys);
      connect(action, &QAction::triggered, this, b.click);
      addAction(action);
      button->setToolTip(b.keys.toString(QKeySequence::NativeText));
    }
    row->addWidget(button);
    buttons_ << button;
    if (b.click == &DetailsWindow::导出DXF_Click) dxf_ = button;
  }
  row->addStretch();
  // Esc and Ctrl+W close the window, as its title bar's button does.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
    auto* close = new QAction(this);
    close->setShortcut(keys);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
  }

  tabs_->addTab(table_, QStringLiteral("截面特性"));
  auto* top = new QHBoxLayout;
  top->addWidget(view_, 3);
  top->addWidget(tabs_, 2);
  auto* layout = new QVBoxLayout(this);
  layout_ = layout;
  layout->addLayout(row);
  layout->addWidget(inputs_);
  layout->addWidget(message_);
  layout->addLayout(top, 3);
  auto* checks = new QLabel(QStringLiteral("JGJ 149 检查（《混凝土异形柱结构技术规程》）"), this);
  checks->setFont(song_latin(10, true));
  layout->addWidget(checks);
  layout->addWidget(findings_, 1);
  layout->addWidget(notes_);
  show_section(nullptr);
  rc_ = new ReinforcementTabs(this);
}

void DetailsWindow::show_section(std::shared_ptr<const Section> section) {
  section_ = std::move(section);
  // The member's id too, where the section has one (a schedule row's).
  const bool has_id = section_ && !section_->id.empty();
  setWindowTitle(QStringLiteral("截面详情 — ") + caption_ +
                 (has_id ? QLatin1Char(' ') + qs(section_->id) : QString()));
  view_->set_section(section_);
  model_->set_section(section_);
  findings_->clear();
  for (QWidget* w : buttons_) w->setEnabled(section_ != nullptr);
  // As on the sheet: a section of corners has no inputs to list.
  const bool inputs = section_ && !section_->inputs.empty();
  inputs_->setText(inputs ? QStringLiteral("输入（mm）：") + inputs_line(*section_) : QString());
  inputs_->setVisible(inputs);
  if (!section_) {
    message_->setText(QStringLiteral("尚无计算结果：请在计算窗口中按“计算”。"));
    message_->show();
    notes_->clear();
    emit section_shown();
    return;
  }
  const QStringList flaws = flaw_lines(*section_);
  // Inputs that describe no real section have no outline to draw: the export
  // is not offered, and its tooltip says why.
  dxf_->setEnabled(flaws.isEmpty());
  dxf_->setToolTip(flaws.isEmpty() ? QString()
                                   : QStringLiteral("输入不构成实际截面，不能导出 DXF：\n") +
                                         flaws.join(QLatin1Char('\n')));
  message_->setText(flaws.join(QLatin1Char('\n')));
  message_->setVisible(!flaws.isEmpty());
  for (const EvaluatedSection::FindingLine& f : section_->findings) {
    auto* item = new QListWidgetItem(qs(f.text), findings_);
    if (f.fails) item->setForeground(kFails);
  }
  notes_->setText(note_lines(*section_).join(QLatin1Char('\n')));
  table_->resizeColumnsToContents();
  // Every row in sight, for every section: the table is as tall as its rows.
  const int rows = model_->rowCount();
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           rows * table_->verticalHeader()->defaultSectionSize() +
                           2 * table_->frameWidth() + 2);
  emit section_shown();
}

void DetailsWindow::add_tab(QWidget* tab, const QString& title) { tabs_->addTab(tab, title); }

void DetailsWindow::make_room_for_tabs() {
  // Pages built when first opened are wider than the table: rather than take
  // their width from the drawing beside them, the window widens by what they
  // need, once they are laid out and know it.
  const int before = tabs_->width();
  QTimer::singleShot(0, this, [this, before] {
    const int extra = tabs_->minimumSizeHint().width() - before;
    if (extra <= 0 || !isVisible()) return;
    const int room = screen() ? screen()->availableGeometry().width() : width() + extra;
    resize(std::min(width() + extra, std::max(width(), room)), height());
  });
}

void DetailsWindow::add_panel(QWidget* panel) { layout_->addWidget(panel); }

void DetailsWindow::add_sheet_pages(std::function<std::vector<SheetPage>()> pages) {
  pages_.push_back(std::move(pages));
}

std::vector<SheetPage> DetailsWindow::sheet_pages() const {
  std::vector<SheetPage> pages;
  for (const auto& made : pages_) std::ranges::move(made(), std::back_inserter(pages));
  return pages;
}

QString DetailsWindow::selected_text() const {
  QStringList lines;
  if (section_) {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
    std::ranges::sort(rows);
    for (int r : rows) {
      const DetailRow& row = section_->rows[static_cast<std::size_t>(r)];
      lines << QStringLiteral("%1\t%2\t%3")
                   .arg(qs(row.symbol),
                        row.value ? full(*row.value)
                                  : (row.text.empty() ? QStringLiteral("—") : qs(row.text)),
                        unit_cell(row));
    }
    for (const QListWidgetItem* item : findings_->selectedItems()) lines << item->text();
  }
  return lines.join(QLatin1Char('\n'));
}

void DetailsWindow::copy_selected() {
  const QString text = selected_text();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void DetailsWindow::复制_Click() {
  if (!section_) return;
  auto* data = new QMimeData;
  data->setText(as_tsv(*section_));
  data->setHtml(as_html(*section_));
  QApplication::clipboard()->setMimeData(data);
}

// The project's name for the title block, kept for the next sheet too; none
// when the user cancels.
std::optional<QString> DetailsWindow::ask_project(const QString& title) {
  bool ok = false;
  const QString project = QInputDialog::getText(this, title, QStringLiteral("工程名称："),
                                                QLineEdit::Normal, sheet_project(), &ok);
  if (!ok) return std::nullopt;
  set_sheet_project(project);
  return project;
}

void DetailsWindow::打印_Click() {
  if (!section_) return;
  const std::shared_ptr<const Section> section = section_;
  const std::optional<QString> project = ask_project(QStringLiteral("打印 — 截面计算书"));
  if (!project) return;
  const Sheet sheet{*section, QDate::currentDate(), sheet_pages(), *project};
  const QString error =
      print_preview(this, QStringLiteral("打印预览 — 截面计算书"), sheet.page_count(),
                    [&sheet](QPainter& painter, const QRectF& page, int index) {
                      paint_sheet_page(painter, page, sheet, index);
                    });
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("打印"), error);
}

void DetailsWindow::导出PDF_Click() {
  if (!section_) return;
  if (!ask_project(QStringLiteral("导出 PDF — 截面计算书"))) return;
  const QString path = ask_save_path(this, QStringLiteral("导出 PDF"), SavedFile::Pdf, {},
                                     QStringLiteral("截面计算书-%1.pdf").arg(qs(section_->title)));
  if (path.isEmpty()) return;
  const QString error =
      write_pdf(path, Sheet{*section_, QDate::currentDate(), sheet_pages(), sheet_project()});
  if (!error.isEmpty()) {
    QMessageBox::warning(
        this, QStringLiteral("导出 PDF"),
        QStringLiteral("无法写入 %1：\n%2").arg(QDir::toNativeSeparators(path), error));
  }
}

QString DetailsWindow::export_dxf(const QString& path) const {
  if (!section_) return QStringLiteral("尚无计算结果。");
  const std::optional<cad::ExportProblem> problem =
      cad::export_section_dxf(std::filesystem::path(path.toStdU16String()), *section_);
  return problem ? QString::fromStdString(problem->chinese) : QString();
}

void DetailsWindow::导出DXF_Click() {
  if (!section_) return;
  const QString path = ask_save_path(this, QStringLiteral("导出 DXF"), SavedFile::Dxf, {},
                                     QStringLiteral("截面-%1.dxf").arg(qs(section_->title)));
  if (path.isEmpty()) return;
  const QString error = export_dxf(path);
  if (!error.isEmpty()) {
    QMessageBox::warning(
        this, QStringLiteral("导出 DXF"),
        QStringLiteral("无法导出 %1：\n%2").arg(QDir::toNativeSeparators(path), error));
  }
}

}  // namespace kolbrant::app
