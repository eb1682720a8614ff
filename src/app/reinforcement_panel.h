#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

#include <variant>

#include "rc/capacity.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

namespace kolbrant::app {

// The axial results that were computed, one row each, in the core's order
// (kAxialLines): 项目, 数值, 单位; a result whose inputs were not given has no
// row.
class AxialResultsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void set_results(const AxialResults* results);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    const AxialLine* line;
    double value;
  };
  std::vector<Row> rows_;
};

// What the panel's inputs came to: the section with its bars and results, and
// its capacity section or why it has none.
struct Reinforced {
  ReinforcedSection section;
  std::variant<CapacitySection, CapacityProblem> capacity;

  const CapacitySection* capacity_section() const {
    return std::get_if<CapacitySection>(&capacity);
  }
  // A capacity without bars: plain concrete.
  bool plain_concrete() const { return capacity_section() && section.geometry.bars.empty(); }
};

// An input of the panel as the user gave it, for the sheet: "混凝土", "C30".
struct GivenInput {
  QString label;
  QString text;
};

// The inputs given, in the panel's order, as the panel shows them: its label
// with the text typed, or the item a choice shows for the text ("C30" for
// "c30", "底层" for "ground"); blank texts, and texts no item of a choice reads
// as, are left out. What the sheet prints for the panel and for
// kolbrant --report's keys.
std::vector<GivenInput> given_inputs(std::span<const std::pair<RcKey, std::string>> texts);

// 配筋与荷载: the reinforcement and load inputs of the details window's section,
// read by the core's reader, and what the core makes of them: the bars, As, ρ,
// μN, l0/i, φ, Nu and N/Nu with the findings. A field left empty is not given
// and leaves out the results that need it; a wrong entry is named in a Chinese
// message and nothing is computed until it is put right.
class ReinforcementPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ReinforcementPanel(QWidget* parent = nullptr);

  // The section the inputs apply to; none when there is no real section to
  // place bars in, `why_none` then saying why when its inputs describe none
  // ("T1 大于 L2，不构成实际截面"), empty when nothing is computed yet.
  void set_section(std::optional<SectionConcrete> concrete, QString why_none = {});

  // What the inputs came to: null when nothing is given, when an entry is
  // wrong or when there is no section.
  std::shared_ptr<const Reinforced> reinforced() const { return reinforced_; }
  // The messages about wrong entries and refused bars, one a line.
  QStringList problems() const { return problems_; }
  // The inputs given, in the panel's order, as shown.
  std::vector<GivenInput> given() const;
  const ReinforcementInput& input() const { return input_; }

  // The widget that takes an input, by the key it gives.
  QWidget* field(RcKey key) const;

  // Every input as `texts` writes it (a schedule row's cells), those it does
  // not name left empty; computed once, after all are set. A choice takes the
  // item that reads as its text does; a text no item reads as (a grade the
  // tables lack) is kept and named as a wrong entry until a choice is made.
  void set_texts(std::span<const std::pair<RcKey, std::string>> texts);

 signals:
  // After every change of an input or of the section.
  void changed();

 private:
  // One input: a text field, or a list of choices whose items carry the text
  // the core reads (a grade's name, never what the item shows).
  struct Entry {
    RcKey key;
    QString label;  // as the messages name it: "N（kN）"
    QLineEdit* edit = nullptr;
    QComboBox* choice = nullptr;
    QString unchosen{};  // a given text no item reads as, while none is chosen
  };
  void evaluate();
  // The text the core reads for an entry.
  QString text_of(const Entry& e) const;

  std::vector<Entry> entries_;
  bool setting_ = false;  // set_texts() at work: one evaluation at its end
  std::optional<SectionConcrete> concrete_;
  QString why_no_section_;
  ReinforcementInput input_;
  std::shared_ptr<const Reinforced> reinforced_;
  QStringList problems_;
  QLabel* problems_label_;
  AxialResultsModel* model_;
  QTableView* results_;
  QListWidget* findings_;
};

}  // namespace kolbrant::app
