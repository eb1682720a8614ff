#include "app/details_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/qs.h"
#include "app/save_dialog.h"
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
      if (row.value)
        return shown(*row.value) + (row.note.empty() ? QString() : QStringLiteral(" *"));
      return row.text.empty() ? QStringLiteral("—") : QString::fromStdString(row.text);
    default:
      return qs(row.unit);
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
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("截面详情"));
  setWindowTitle(QStringLiteral("截面详情 — ") + calculator_caption);
  setFont(song(10));
  resize(900, 640);

  view_ = new SectionView(this);
  view_->setObjectName(QStringLiteral("drawing"));
  view_->setMinimumSize(320, 300);

  model_ = new PropertiesModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("properties"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);  // 复制 takes Ctrl+C for the whole table
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);

  inputs_ = new QLabel(this);
  inputs_->setObjectName(QStringLiteral("inputs"));

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #b00000;"));

  findings_ = new QListWidget(this);
  findings_->setObjectName(QStringLiteral("findings"));
  findings_->setUniformItemSizes(true);  // one line each: no layout of every item to size it
  findings_->setFocusPolicy(Qt::NoFocus);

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

  auto* right = new QVBoxLayout;
  right->addWidget(table_, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(view_, 3);
  top->addLayout(right, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(inputs_);
  layout->addWidget(message_);
  layout->addLayout(top, 3);
  auto* checks = new QLabel(QStringLiteral("JGJ 149 检查（《混凝土异形柱结构技术规程》）"), this);
  checks->setFont(song(10, true));
  layout->addWidget(checks);
  layout->addWidget(findings_, 1);
  layout->addWidget(notes_);
  show_section(nullptr);
}

void DetailsWindow::show_section(std::shared_ptr<const Section> section) {
  section_ = std::move(section);
  view_->set_section(section_);
  model_->set_section(section_);
  findings_->clear();
  for (QWidget* w : buttons_) w->setEnabled(section_ != nullptr);
  inputs_->setText(section_ ? QStringLiteral("输入（mm）：") + inputs_line(*section_) : QString());
  if (!section_) {
    message_->setText(QStringLiteral("尚无计算结果：请在计算窗口中按“计算”。"));
    message_->show();
    notes_->clear();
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
  const bool checked = section_->evaluation.checks && section_->evaluation.checks->covered;
  const QStringList lines = finding_lines(*section_);
  for (int i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(lines[i], findings_);
    if (checked && !section_->evaluation.checks->findings()[static_cast<std::size_t>(i)].holds) {
      item->setForeground(kFails);
    }
  }
  notes_->setText(note_lines(*section_).join(QLatin1Char('\n')));
  table_->resizeColumnsToContents();
}

void DetailsWindow::复制_Click() {
  if (!section_) return;
  auto* data = new QMimeData;
  data->setText(as_tsv(*section_));
  data->setHtml(as_html(*section_));
  QApplication::clipboard()->setMimeData(data);
}

void DetailsWindow::打印_Click() {
  if (!section_) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(QStringLiteral("打印预览 — 截面计算书"));
  const std::shared_ptr<const Section> section = section_;
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [section](QPrinter* p) {
    QPainter painter(p);
    paint_sheet(painter, p->pageRect(QPrinter::DevicePixel), *section, QDate::currentDate());
  });
  preview.exec();
}

void DetailsWindow::导出PDF_Click() {
  if (!section_) return;
  const QString path =
      ask_save_path(this, QStringLiteral("导出 PDF"), SavedFile::Pdf, {},
                    QStringLiteral("截面计算书-%1.pdf").arg(qs(section_->shape->chinese_name)));
  if (path.isEmpty()) return;
  const QString error = write_pdf(path, *section_, QDate::currentDate());
  if (!error.isEmpty()) {
    QMessageBox::warning(
        this, QStringLiteral("导出 PDF"),
        QStringLiteral("无法写入 %1：\n%2").arg(QDir::toNativeSeparators(path), error));
  }
}

QString DetailsWindow::export_dxf(const QString& path) const {
  if (!section_) return QStringLiteral("尚无计算结果。");
  const std::optional<cad::ExportProblem> problem =
      cad::export_section_dxf(std::filesystem::path(path.toStdU16String()), *section_->shape,
                              section_->fields, section_->evaluation);
  return problem ? QString::fromStdString(problem->chinese) : QString();
}

void DetailsWindow::导出DXF_Click() {
  if (!section_) return;
  const QString path =
      ask_save_path(this, QStringLiteral("导出 DXF"), SavedFile::Dxf, {},
                    QStringLiteral("截面-%1.dxf").arg(qs(section_->shape->chinese_name)));
  if (path.isEmpty()) return;
  const QString error = export_dxf(path);
  if (!error.isEmpty()) {
    QMessageBox::warning(
        this, QStringLiteral("导出 DXF"),
        QStringLiteral("无法导出 %1：\n%2").arg(QDir::toNativeSeparators(path), error));
  }
}

}  // namespace kolbrant::app
