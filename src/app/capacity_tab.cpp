#include "app/capacity_tab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/load_table_commands.h"
#include "app/paste_anchor.h"
#include "app/quantity_text.h"
#include "app/text_colour.h"

namespace kolbrant::app {

CapacityPlot::CapacityPlot(Painter painter, QWidget* parent) : QWidget(parent), painter_(painter) {
  setMouseTracking(true);
  setMinimumSize(260, 220);
}

void CapacityPlot::set_figures(std::shared_ptr<const CapacityFigures> figures) {
  figures_ = std::move(figures);
  plot_ = {};
  update();
}

void CapacityPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (figures_) plot_ = painter_(p, QRectF(rect()).adjusted(4, 4, -4, -4), *figures_);
}

QString CapacityPlot::text_at(QPointF at) const {
  const double reach = 8;
  const PlotMark* best = nullptr;
  double best_distance = reach * reach;
  for (const PlotMark& m : plot_.marks) {
    const QPointF d = m.at - at;
    const double distance = QPointF::dotProduct(d, d);
    // A load is named before the curve beneath it.
    if (distance <= best_distance || (best && best->kind == PlotMark::Curve &&
                                      m.kind != PlotMark::Curve && distance <= reach * reach)) {
      best = &m;
      best_distance = distance;
    }
  }
  return best ? best->text : QString();
}

void CapacityPlot::mouseMoveEvent(QMouseEvent* event) {
  const QString text = text_at(event->position());
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
  }
}

CapacityTab::CapacityTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("承载力"));
  model_ = new LoadTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("loads"));
  table_->setModel(model_);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(table_row_height(font()));

  struct Key {
    QKeySequence keys;
    void (CapacityTab::*act)();
  };
  table_->installEventFilter(this);  // its copy and paste
  const Key keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), &CapacityTab::添加_Click},
                      {QKeySequence(Qt::CTRL | Qt::Key_Minus), &CapacityTab::删除_Click}};
  for (const Key& k : keys) {
    auto* action = new QAction(table_);
    action->setShortcut(k.keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, k.act);
    table_->addAction(action);
  }
  QAction* undo = model_->undo_stack()->createUndoAction(this, QStringLiteral("撤销"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = model_->undo_stack()->createRedoAction(this, QStringLiteral("重做"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  for (QAction* a : {undo, redo}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }

  auto* buttons = new QHBoxLayout;
  struct Button {
    const char* caption;
    const char* tip;
    void (CapacityTab::*click)();
  };
  const Button list[] = {{"添加荷载", "Ctrl++", &CapacityTab::添加_Click},
                         {"删除荷载", "Ctrl+-", &CapacityTab::删除_Click}};
  for (const Button& b : list) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromUtf8(b.caption));
    button->setAutoDefault(false);
    button->setToolTip(QString::fromUtf8(b.tip));
    connect(button, &QPushButton::clicked, this, b.click);
    buttons->addWidget(button);
  }
  auto* hint =
      new QLabel(QStringLiteral("每行一组荷载：N 受压为正，弯矩应已计入附加偏心距与二阶效应；"
                                "可从表格软件粘贴（Ctrl+V，带或不带表头）。"),
                 this);
  hint->setWordWrap(true);
  set_text_colour(hint, kHintColour);
  buttons->addWidget(hint, 1);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("capacity_summary"));
  summary_->setWordWrap(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("capacity_message"));
  message_->setWordWrap(true);
  set_text_colour(message_, kWrongColour);

  contour_ = new CapacityPlot(&paint_contour, this);
  contour_->setObjectName(QStringLiteral("contour"));
  meridian_ = new CapacityPlot(&paint_meridian, this);
  meridian_->setObjectName(QStringLiteral("meridian"));
  auto* pictures = new QHBoxLayout;
  pictures->addWidget(contour_, 1);
  pictures->addWidget(meridian_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(table_, 1);
  layout->addWidget(summary_);
  layout->addWidget(message_);
  layout->addLayout(pictures, 2);

  connect(model_, &LoadTableModel::loads_changed, this, &CapacityTab::recompute);
  model_->insertRows(0, 1);
  recompute();
}

void CapacityTab::set_section(std::shared_ptr<const Reinforced> section, QString why_none) {
  section_ = std::move(section);
  why_none_ = section_ ? QString() : std::move(why_none);
  recompute();
}

QString CapacityTab::message() const { return message_->text(); }

QString CapacityTab::summary() const { return summary_->text(); }

void CapacityTab::添加_Click() {
  const int at = model_->rowCount();
  model_->undo_stack()->push(new LoadRowsCommand(model_, QStringLiteral("添加荷载"), at, 1, true));
  table_->setCurrentIndex(model_->index(at, 0));
  table_->setFocus();
}

void CapacityTab::删除_Click() {
  const QModelIndexList rows = table_->selectionModel()->selectedIndexes();
  int top = model_->rowCount(), bottom = -1;
  for (const QModelIndex& i : rows) {
    top = std::min(top, i.row());
    bottom = std::max(bottom, i.row());
  }
  if (bottom < 0 && table_->currentIndex().isValid()) top = bottom = table_->currentIndex().row();
  if (bottom < 0) return;
  model_->undo_stack()->push(
      new LoadRowsCommand(model_, QStringLiteral("删除荷载"), top, bottom - top + 1, false));
}

bool CapacityTab::eventFilter(QObject* watched, QEvent* event) {
  const bool override = event->type() == QEvent::ShortcutOverride;
  if (watched == table_ && (override || event->type() == QEvent::KeyPress)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool copying = key->matches(QKeySequence::Copy);
    if (copying || key->matches(QKeySequence::Paste)) {
      if (override) {
        event->accept();  // the key press comes to the table, not to a shortcut
      } else {
        copying ? copy() : paste();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CapacityTab::copy() {
  const QString text = model_->copy(table_->selectionModel()->selectedIndexes());
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void CapacityTab::paste() {
  const QString note = model_->paste(QApplication::clipboard()->text(), paste_anchor(*table_));
  if (!note.isEmpty()) {
    message_->setText(message_->text().isEmpty() ? note : message_->text() + '\n' + note);
    message_->show();
  }
}

void CapacityTab::recompute() {
  figures_.reset();
  const LoadTableModel::Reading reading = model_->reading();
  QStringList messages = reading.problems;
  std::optional<CapacityCheck> check;
  const CapacitySection* capacity_section = section_ ? section_->capacity_section() : nullptr;
  if (!capacity_section) {
    const auto* problem = section_ ? std::get_if<CapacityProblem>(&section_->capacity) : nullptr;
    summary_->setText(problem ? QString::fromStdString(problem->chinese) + QStringLiteral("。")
                      : !why_none_.isEmpty()
                          ? QStringLiteral("承载力不能计算：%1").arg(why_none_)
                          : QStringLiteral("承载力需要在“配筋与荷载”中给出混凝土与钢筋等级"
                                           "（纵筋可不给出：素混凝土）。"));
  } else {
    const CapacitySection& capacity = *capacity_section;
    summary_->setText(QStringLiteral("纯压承载力 Nmax = %1 kN，纯拉承载力 Nmin = %2 kN%3。")
                          .arg(force_text(capacity.N_max()), force_text(capacity.N_min()),
                               section_->plain_concrete()
                                   ? QStringLiteral("（素混凝土截面：无钢筋，不受拉）")
                                   : QString()));
    if (messages.isEmpty() && !reading.loads.empty()) {
      auto checked = capacity.check(reading.loads);
      if (auto* c = std::get_if<CapacityCheck>(&checked)) {
        check = *c;
        auto figures = std::make_shared<CapacityFigures>();
        figures->check = *c;
        figures->pictures = capacity_pictures(capacity, *c);
        figures_ = std::move(figures);
      } else {
        messages << QStringLiteral("荷载不能计算（%1）。")
                        .arg(QString::fromStdString(describe(std::get<CapacityRefusal>(checked))));
      }
    }
  }
  model_->set_check(check, reading.rows);
  if (figures_) {
    const CapacityCheck& c = figures_->check;
    const LoadVerdict& g = c.loads[c.governing];
    summary_->setText(
        summary_->text() +
        QStringLiteral("\n控制荷载：第 %1 行，比值 %2：%3")
            .arg(reading.rows[c.governing] + 1)
            .arg(std::isfinite(g.ratio) ? QString::number(g.ratio, 'f', 3) : QStringLiteral("∞"))
            .arg(c.holds() ? QStringLiteral("全部荷载满足") : QStringLiteral("不满足")));
  }
  message_->setText(messages.join(QLatin1Char('\n')));
  message_->setVisible(!messages.isEmpty());
  contour_->set_figures(figures_);
  meridian_->set_figures(figures_);
}

}  // namespace kolbrant::app
