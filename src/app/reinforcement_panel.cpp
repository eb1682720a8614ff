#include "app/reinforcement_panel.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/qs.h"
#include "app/quantity_text.h"
#include "app/text_colour.h"
#include "calc/csv.h"
#include "rc/materials.h"

namespace kolbrant::app {

namespace {

const QColor kFails(0xb0, 0x00, 0x00);

// A choice: what the item shows, and the text the core's reader takes.
struct Choice {
  std::string_view shown;
  std::string_view read;
};

constexpr Choice kStoreys[] = {{"底层", "ground"}, {"其余各层", "upper"}};
constexpr Choice kSeismicGrades[] = {
    {"一级", "1"}, {"二级", "2"}, {"三级", "3"}, {"四级", "4"}, {"非抗震", "none"}};
constexpr Choice kSystems[] = {{"框架", "frame"}, {"框架-剪力墙", "frame-wall"}};

// The panel's inputs in their order: the key, the label that names it in the
// form and in messages, what an empty field shows, and its place in the
// form: two inputs a row, the bars across.
struct EntryDesign {
  RcKey key;
  const char* label;
  const char* placeholder;  // for a text field; nullptr for a choice
  int row, column;          // column 0 or 1
  bool across = false;
};
constexpr EntryDesign kEntries[] = {
    {RcKey::Concrete, "混凝土", nullptr, 0, 0},
    {RcKey::Steel, "钢筋", nullptr, 0, 1},
    {RcKey::Bars, "纵筋", "12C20、12Φ20、12×20，或逐根 u,v,d;u,v,d;…（mm）", 1, 0, true},
    {RcKey::Cover, "as（mm）", "未填：取 40 并注明", 2, 0},
    {RcKey::N, "N（kN）", "轴压力", 2, 1},
    {RcKey::L0, "l0（mm）", "计算长度", 3, 0},
    {RcKey::H, "层高 H（mm）", "或由层高求 l0", 3, 1},
    {RcKey::Storey, "楼层", nullptr, 4, 0},
    {RcKey::MuNLimit, "μN 限值", "用户给定", 4, 1},
    {RcKey::FyC, "fy′（MPa）", "500 MPa 级钢筋时填写", 5, 0},
    {RcKey::SeismicGrade, "抗震等级", nullptr, 6, 0},
    {RcKey::System, "结构体系", nullptr, 6, 1},
};
constexpr int kNoteRow = 7;

// A choice's items after its first (未给出), in their order.
std::vector<Choice> items_of(RcKey key) {
  std::vector<Choice> items;
  const auto add = [&](const auto& choices) {
    for (const Choice& c : choices) items.push_back(c);
  };
  switch (key) {
    case RcKey::Concrete:
      for (const ConcreteGrade& g : kConcreteGrades) items.push_back({g.name, g.name});
      break;
    case RcKey::Steel:
      for (const SteelGrade& g : kSteelGrades) items.push_back({g.name, g.name});
      break;
    case RcKey::Storey:
      add(kStoreys);
      break;
    case RcKey::SeismicGrade:
      add(kSeismicGrades);
      break;
    case RcKey::System:
      add(kSystems);
      break;
    default:
      break;
  }
  return items;
}

}  // namespace

void AxialResultsModel::set_results(const AxialResults* results) {
  beginResetModel();
  rows_.clear();
  if (results) {
    for (const AxialLine& line : kAxialLines) {
      if (const std::optional<double>& v = results->*line.member) rows_.push_back({&line, *v});
    }
  }
  endResetModel();
}

int AxialResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AxialResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant AxialResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role == Qt::ToolTipRole && index.column() == 1) {
    return QString::number(row.value, 'g', 15);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return qs(row.line->chinese);
    case 1:
      return significant_text(row.value, 5);
    default: {
      const std::string_view unit = row.line->unit;
      if (unit == "-") return QString();
      if (unit == "mm2") return QStringLiteral("mm²");
      return qs(unit);
    }
  }
}

QVariant AxialResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const QString kTitles[] = {QStringLiteral("项目"), QStringLiteral("数值"),
                                    QStringLiteral("单位")};
  return section >= 0 && section < 3 ? kTitles[section] : QVariant();
}

ReinforcementPanel::ReinforcementPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("配筋与荷载"));
  auto* form = new QGridLayout;
  form->setColumnStretch(1, 1);
  form->setColumnStretch(3, 1);
  for (const EntryDesign& design : kEntries) {
    Entry entry{design.key, QString::fromUtf8(design.label)};
    QWidget* widget = nullptr;
    if (design.placeholder) {
      entry.edit = new QLineEdit(this);
      // Not the line edit's own 32767 characters: a long list of bars, cut,
      // would compute with the bars left. As much as a schedule's cell holds.
      entry.edit->setMaxLength(static_cast<int>(kMaxRecordBytes));
      entry.edit->setPlaceholderText(QString::fromUtf8(design.placeholder));
      connect(entry.edit, &QLineEdit::textChanged, this, [this] {
        if (!setting_) evaluate();
      });
      widget = entry.edit;
    } else {
      entry.choice = new QComboBox(this);
      entry.choice->addItem(QStringLiteral("（未给出）"), QString());
      for (const Choice& c : items_of(design.key)) entry.choice->addItem(qs(c.shown), qs(c.read));
      const std::size_t at = entries_.size();
      connect(entry.choice, &QComboBox::currentIndexChanged, this, [this, at] {
        if (setting_) return;
        entries_[at].unchosen.clear();  // the user's choice replaces the row's text
        evaluate();
      });
      widget = entry.choice;
    }
    widget->setObjectName(qs(names_of(design.key).latin));
    auto* label = new QLabel(entry.label, this);
    label->setBuddy(widget);
    form->addWidget(label, design.row, 2 * design.column);
    form->addWidget(widget, design.row, 2 * design.column + 1, 1, design.across ? 3 : 1);
    entries_.push_back(entry);
  }
  auto* note = new QLabel(QStringLiteral("μN 限值由用户给定：JGJ 149-2017 表 6.2.2 的限值未录入"
                                         "程序，结论中注明所取为用户的值。空白的输入项即未给出，"
                                         "不参与计算。"),
                          this);
  note->setObjectName(QStringLiteral("muN_note"));
  note->setWordWrap(true);
  set_text_colour(note, kHintColour);
  form->addWidget(note, kNoteRow, 0, 1, 4);

  problems_label_ = new QLabel(this);
  problems_label_->setObjectName(QStringLiteral("rc_problems"));
  problems_label_->setWordWrap(true);
  set_text_colour(problems_label_, kWrongColour);
  problems_label_->hide();

  model_ = new AxialResultsModel(this);
  results_ = new QTableView(this);
  results_->setObjectName(QStringLiteral("rc_results"));
  results_->setModel(model_);
  results_->verticalHeader()->hide();
  results_->horizontalHeader()->setStretchLastSection(true);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setWordWrap(false);
  results_->verticalHeader()->setDefaultSectionSize(table_row_height(font()));

  findings_ = new QListWidget(this);
  findings_->setObjectName(QStringLiteral("rc_findings"));
  findings_->setWordWrap(true);
  // The Song face has no leading: a findings' wrapped lines would touch the next one's.
  findings_->setSpacing(2);

  // The results beside their findings, tall enough to read without the
  // inputs: the panel scrolls in a small window.
  results_->setMinimumHeight(results_->horizontalHeader()->sizeHint().height() +
                             static_cast<int>(kAxialLines.size()) * table_row_height(font()) +
                             2 * results_->frameWidth());
  findings_->setMinimumHeight(results_->minimumHeight());
  auto* out = new QHBoxLayout;
  out->addWidget(results_, 1);  // its three columns whole in the window's first width
  out->addWidget(findings_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problems_label_);
  layout->addLayout(out, 1);
  evaluate();
}

QWidget* ReinforcementPanel::field(RcKey key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) return e.edit ? static_cast<QWidget*>(e.edit) : e.choice;
  }
  return nullptr;
}

namespace {

// What reading a choice's text sets, comparable between texts: the grade's
// place in its table or the value chosen; nothing when it sets none.
std::optional<int> chosen(RcKey key, const ReinforcementInput& in) {
  const auto value = [](const auto& v) {
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
  };
  switch (key) {
    case RcKey::Concrete:
      if (in.concrete) return static_cast<int>(in.concrete - kConcreteGrades.data());
      return std::nullopt;
    case RcKey::Steel:
      if (in.steel) return static_cast<int>(in.steel - kSteelGrades.data());
      return std::nullopt;
    case RcKey::Storey:
      return value(in.storey);
    case RcKey::SeismicGrade:
      return value(in.seismic_grade);
    case RcKey::System:
      return value(in.system);
    default:
      return std::nullopt;
  }
}

// The place in `items` of the item whose text reads as `text` does, or -1.
int item_reading_as(std::span<const Choice> items, RcKey key, const std::string& text) {
  ReinforcementInput given;
  if (read_value(key, "", text, given)) return -1;
  const std::optional<int> wanted = chosen(key, given);
  if (!wanted) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ReinforcementInput item;
    if (!read_value(key, "", items[i].read, item) && chosen(key, item) == wanted) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

void ReinforcementPanel::set_texts(std::span<const std::pair<RcKey, std::string>> texts) {
  setting_ = true;
  for (Entry& e : entries_) {
    const auto given = std::ranges::find(texts, e.key, &std::pair<RcKey, std::string>::first);
    const std::string text = given == texts.end() ? std::string() : given->second;
    if (e.edit) {
      e.edit->setText(QString::fromStdString(text));
      continue;
    }
    const bool blank = QString::fromStdString(text).trimmed().isEmpty();
    const int item = blank ? -1 : item_reading_as(items_of(e.key), e.key, text);
    e.choice->setCurrentIndex(item + 1);  // after 未给出
    e.unchosen = !blank && item < 0 ? QString::fromStdString(text) : QString();
  }
  setting_ = false;
  evaluate();
}

QString ReinforcementPanel::text_of(const Entry& e) const {
  if (e.edit) return e.edit->text();
  if (e.choice->currentIndex() == 0 && !e.unchosen.isEmpty()) return e.unchosen;
  return e.choice->currentData().toString();
}

void ReinforcementPanel::set_section(std::optional<SectionConcrete> concrete, QString why_none) {
  concrete_ = std::move(concrete);
  why_no_section_ = concrete_ ? QString() : std::move(why_none);
  evaluate();
}

std::vector<GivenInput> ReinforcementPanel::given() const {
  std::vector<std::pair<RcKey, std::string>> texts;
  for (const Entry& e : entries_) texts.emplace_back(e.key, text_of(e).toStdString());
  return given_inputs(texts);
}

std::vector<GivenInput> given_inputs(std::span<const std::pair<RcKey, std::string>> texts) {
  std::vector<GivenInput> out;
  for (const EntryDesign& design : kEntries) {
    const auto given = std::ranges::find(texts, design.key, &std::pair<RcKey, std::string>::first);
    if (given == texts.end()) continue;
    QString text = QString::fromStdString(given->second).trimmed();
    if (text.isEmpty()) continue;
    if (!design.placeholder) {  // a choice shows its item's text, and none for a text it lacks
      const std::vector<Choice> items = items_of(design.key);
      const int item = item_reading_as(items, design.key, given->second);
      if (item < 0) continue;
      text = qs(items[static_cast<std::size_t>(item)].shown);
    }
    out.push_back({QString::fromUtf8(design.label), text});
  }
  return out;
}

void ReinforcementPanel::evaluate() {
  input_ = {};
  problems_.clear();
  bool any = false;
  for (Entry& e : entries_) {
    QWidget* w = e.edit ? static_cast<QWidget*>(e.edit) : e.choice;
    const QString text = text_of(e);
    const std::optional<ReinforcementProblem> problem =
        read_value(e.key, e.label.toStdString(), text.toStdString(), input_);
    any = any || !text.trimmed().isEmpty();
    mark_wrong(w, problem.has_value());
    w->setToolTip(problem ? QString::fromStdString(problem->chinese) : QString());
    if (problem) problems_ << QString::fromStdString(problem->chinese);
  }
  if (problems_.isEmpty()) {
    if (const std::optional<ReinforcementProblem> together = check_together(input_)) {
      problems_ << QString::fromStdString(together->chinese);
      if (together->key) {
        if (QWidget* w = field(*together->key)) {
          mark_wrong(w, true);
          w->setToolTip(QString::fromStdString(together->chinese));
        }
      }
    }
  }
  reinforced_.reset();
  if (any && problems_.isEmpty() && concrete_) {
    ReinforcedSection section = reinforce(*concrete_, input_);
    auto capacity = capacity_section(section, *concrete_, input_);
    auto r = std::make_shared<Reinforced>(Reinforced{std::move(section), std::move(capacity)});
    if (r->section.reinforcement.refused) {
      problems_ << QString::fromStdString(chinese_text(*r->section.reinforcement.refused, "纵筋"));
      mark_wrong(field(RcKey::Bars), true);
      field(RcKey::Bars)->setToolTip(problems_.back());
    }
    reinforced_ = std::move(r);
  }
  if (any && problems_.isEmpty() && !concrete_) {
    problems_ << (why_no_section_.isEmpty()
                      ? QStringLiteral("没有实际截面：先计算出截面，才能布置钢筋、计算配筋。")
                      : QStringLiteral("%1：不能布置钢筋、计算配筋。").arg(why_no_section_));
  }
  problems_label_->setText(problems_.join(QLatin1Char('\n')));
  problems_label_->setVisible(!problems_.isEmpty());

  model_->set_results(reinforced_ ? &reinforced_->section.reinforcement.results : nullptr);
  results_->resizeColumnsToContents();
  if (model_->rowCount() == 0) {
    // Empty, the columns keep the room of the results to come, not the
    // titles' alone, with the unit's column squeezing them.
    const QFontMetrics metrics(results_->font());
    const int margin = metrics.averageCharWidth();  // about what a filled cell takes
    int label = 0;
    for (const AxialLine& line : kAxialLines) {
      label = std::max(label, metrics.horizontalAdvance(qs(line.chinese)));
    }
    results_->setColumnWidth(0, label + margin);
    results_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("00000.00")) + margin);
  }
  findings_->clear();
  if (reinforced_) {
    for (const AxialFinding& f : reinforced_->section.reinforcement.results.findings) {
      auto* item = new QListWidgetItem(QString::fromStdString(chinese_text(f)), findings_);
      if (!f.holds) item->setForeground(kFails);
    }
  }
  emit changed();
}

}  // namespace kolbrant::app
