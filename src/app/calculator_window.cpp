#include "app/calculator_window.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QWindow>

#include "app/details_window.h"
#include "app/drawing_view.h"
#include "app/fonts.h"
#include "app/qs.h"
#include "app/reinforcement_tabs.h"
#include "app/twips.h"
#include "app/visible_focus.h"
#include "app/window_design.h"
#include "app/window_place.h"
#include "calc/evaluation.h"

namespace kolbrant::app {

namespace {

// A pale red marks inputs that describe no real section.
constexpr auto kFlawStyle = "QLineEdit { background: #ffd8d8; }";

// 详细 goes where the design leaves room: centred in the free stretch of the
// button row right of 返回, the size of 返回, so that no control of the
// design moves.
Rect details_button_place(const WindowDesign& design) {
  const int free_left = design.back.left + kBackButtonSize.width;
  const int left = free_left + (design.width - free_left - kBackButtonSize.width) / 2;
  return {left, design.back.top, kBackButtonSize.width, kBackButtonSize.height};
}

}  // namespace

CalculatorWindow::CalculatorWindow(const Shape& shape, FailureReporter report,
                                   DiscardQuestion discard)
    : shape_(shape), report_(std::move(report)), discard_(std::move(discard)) {
  build();
  set_tab_order();
}

void CalculatorWindow::build() {
  const WindowDesign& design = window_design(shape_);
  setObjectName(qs(design.name));
  setWindowTitle(qs(design.caption));
  setFont(song(9));  // group-box captions keep the window's font
  // Frames as the designs draw them: the caption sits on the top border.
  setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
  resize(client_size(design.width, design.height));
  keep_focus_visible(this);  // it may open on the drawing or on 返回

  for (const FieldRow& row : design.fields) {
    const BoxLayout layout = box_layout(row.field, row.captioned);
    const QString frame = QString::number(frame_index(row.field));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("Frame1(%1)").arg(frame));
    box->setGeometry(to_pixels(row.box, layout.box_size));
    if (row.captioned) box->setTitle(qs(kEquivalentRectangleCaption));

    auto* label = new QLabel(qs(label_caption(row.field)), box);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(frame));
    label->setGeometry(to_pixels(layout.label));
    label->setFont(song(12));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* edit =
        new FieldEdit(qs(is_input(row.field) ? default_text(shape_, row.field) : row.text), box);
    edit->setObjectName(qs(name(row.field)));
    edit->setGeometry(to_pixels(layout.field));
    edit->setFont(song(12));
    edit->setAlignment(Qt::AlignCenter);
    edit->setTextMargins(0, 0, 0, 0);
    fields_[index(row.field)] = edit;
  }

  auto* picture =
      new DrawingView(QStringLiteral(":/drawings/%1.svg").arg(qs(design.drawing)), this);
  picture->setObjectName(QStringLiteral("Picture1"));
  picture->setGeometry(to_pixels(design.picture));
  picture->setFocusPolicy(design.picture_tab ? Qt::StrongFocus : Qt::NoFocus);
  picture_ = picture;

  compute_ = new QPushButton(QStringLiteral("计算"), this);
  compute_->setObjectName(QStringLiteral("计算"));
  compute_->setGeometry(to_pixels(design.compute, kComputeButtonSize));
  compute_->setFont(song(12));
  compute_->setAutoDefault(false);
  connect(compute_, &QPushButton::clicked, this, &CalculatorWindow::计算_Click);

  back_ = new QPushButton(QStringLiteral("返回"), this);
  back_->setObjectName(QStringLiteral("返回"));
  back_->setGeometry(to_pixels(design.back, kBackButtonSize));
  back_->setFont(song(12));
  back_->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, &CalculatorWindow::返回_Click);

  details_button_ = new QPushButton(QStringLiteral("详细"), this);
  details_button_->setObjectName(QStringLiteral("详细"));
  details_button_->setGeometry(to_pixels(details_button_place(design)));
  details_button_->setFont(song(12));
  details_button_->setAutoDefault(false);
  details_button_->setToolTip(QStringLiteral("截面详情 (Ctrl+D)"));
  connect(details_button_, &QPushButton::clicked, this, &CalculatorWindow::详细_Click);
  auto* details_key = new QAction(this);
  details_key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(details_key, &QAction::triggered, this, &CalculatorWindow::详细_Click);
  addAction(details_key);
}

void CalculatorWindow::set_tab_order() {
  const WindowDesign& design = window_design(shape_);
  std::vector<std::pair<int, QWidget*>> stops;
  for (const FieldRow& row : design.fields) stops.emplace_back(row.tab, field(row.field));
  stops.emplace_back(design.compute_tab, compute_);
  stops.emplace_back(design.back_tab, back_);
  stops.emplace_back(std::numeric_limits<int>::max(), details_button_);  // after the design's
  if (design.picture_tab) stops.emplace_back(*design.picture_tab, picture_);
  std::sort(stops.begin(), stops.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < stops.size(); ++i) {
    QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
  }
  stops.front().second->setFocus();
}

std::vector<QString> CalculatorWindow::input_texts() const {
  std::vector<QString> texts;
  for (const Input& input : shape_.inputs) {
    if (const QLineEdit* f = field(input.field)) texts.push_back(f->text());
  }
  return texts;
}

void CalculatorWindow::take_row(RowInputs row) { row_ = Row{std::move(row), input_texts()}; }

void CalculatorWindow::fill_tabs_from_row() {
  if (!row_ || row_->tabs_filled || !details_) return;
  details_->reinforcement()->set_row(row_->inputs.reinforcement, row_->inputs.loads);
  row_->tabs_filled = true;
}

void CalculatorWindow::计算_Click() {
  // Still the row's section while every input is as the row gave it.
  const bool as_row = row_ && input_texts() == row_->texts;
  FieldStore store;
  store.log_writes(false);  // the window shows the final texts only
  for (const FieldRow& row : window_design(shape_).fields) {
    store.set_text(row.field, field(row.field)->text().toStdString());
  }
  const Evaluation e = evaluate(shape_, store);
  if (!e.ok()) {
    // The procedure stopped part way; the window keeps the texts it showed.
    const FailureCode code = *e.outcome.failure;
    report_(this, {QStringLiteral("Kolbrant"),
                   QStringLiteral("运行时错误 %1：%2\n\n%3")
                       .arg(number(code))
                       .arg(qs(chinese_name(code)), qs(e.explanation.chinese))});
    if (e.outcome.field && field(*e.outcome.field)) field(*e.outcome.field)->setFocus();
    return;
  }
  for (const FieldRow& row : window_design(shape_).fields) {
    const std::string_view typed = store.text(row.field);
    const QString text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    if (field(row.field)->text() != text) field(row.field)->setText(text);
  }
  mark_flaws(e.flaws);
  if (as_row) {
    row_->texts = input_texts();  // as Compute wrote them back
  } else {
    row_.reset();
  }
  Section section = evaluated_template(shape_, std::move(store), e);
  if (row_) section.id = row_->inputs.id;
  last_ = std::make_shared<const Section>(std::move(section));
  if (details_) details_->show_section(last_);
  fill_tabs_from_row();
}

CalculatorWindow::~CalculatorWindow() { delete details_; }

DetailsWindow* CalculatorWindow::details() const { return details_; }

void CalculatorWindow::详细_Click() {
  if (!details_) {
    // Kept in front of this window (transient for it) but not its child:
    // this window's style sheet for its frames would reach every widget of
    // a child, which would then all lay out and paint through the style
    // sheet's style, a third of the details window's opening.
    details_ = new DetailsWindow(qs(shape_.chinese_name));
    details_->setAttribute(Qt::WA_QuitOnClose, false);  // belongs to this window
    details_->winId();
    details_->windowHandle()->setTransientParent(windowHandle());
    details_->show_section(last_);
    fill_tabs_from_row();
  }
  details_->show();
  details_->raise();
  details_->activateWindow();
}

void CalculatorWindow::mark_flaws(const std::vector<Flaw>& flaws) {
  std::map<Field, QStringList> reasons;
  for (const Flaw& flaw : flaws) {
    for (Field f : flaw.fields) reasons[f].append(QString::fromStdString(flaw.chinese));
  }
  for (const Input& input : shape_.inputs) {
    const auto found = reasons.find(input.field);
    const bool flawed = found != reasons.end();
    FieldEdit* edit = fields_[index(input.field)];
    const QString style = flawed ? QString::fromLatin1(kFlawStyle) : QString();
    // Setting a style sheet polishes the field anew even when it is the same.
    if (edit->styleSheet() != style) edit->setStyleSheet(style);
    edit->set_note(flawed ? found->second.join(QLatin1Char('\n')) : QString());
    edit->setProperty("flawed", flawed);
  }
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
  // The close box discards the window and its details; what the user typed
  // there is asked about first.
  if (may_close()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool CalculatorWindow::may_close() {
  return details_may_close(details_.data(), discard_, this, windowTitle());
}

void CalculatorWindow::返回_Click() {
  hide();
  emit returned();
}

}  // namespace kolbrant::app
