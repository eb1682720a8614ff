#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "app/discard_question.h"
#include "app/failure_report.h"
#include "app/field_edit.h"
#include "calc/schedule.h"
#include "calc/shape.h"
#include "procedure/compute.h"

namespace kolbrant {
struct EvaluatedSection;
}

namespace kolbrant::app {

class DetailsWindow;
using Section = EvaluatedSection;

// One calculator window, built from a shape's design table: group boxes,
// labels, fields, the section drawing and the two buttons. Its field texts
// are the only store of a calculation.
class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  // `discard` asks before the close box discards reinforcement and loads
  // typed into the details window.
  CalculatorWindow(const Shape& shape, FailureReporter report,
                   DiscardQuestion discard = ask_to_discard);
  ~CalculatorWindow() override;  // closes its details window with it

  // Runs the Compute procedure. A failure is reported and changes no field.
  void 计算_Click();
  // Hides the window with its texts and position; the main window comes forward.
  void 返回_Click();
  // Opens this calculator's details window (截面详情), or brings it forward.
  void 详细_Click();

  // Takes a schedule row's section, its inputs already in the fields: the
  // row's id goes on the sheet (构件编号) while the inputs stay as the row gave
  // them, and its reinforcement and loads fill the details window's tabs at
  // the next Compute, or when the window opens.
  void take_row(RowInputs row);

  const Shape& shape() const { return shape_; }
  QLineEdit* field(Field f) const { return fields_[index(f)]; }  // null where the window has none
  DetailsWindow* details() const;                                // null until first opened

  // Whether the window may go with its details: nothing typed there, or the
  // user lets it go when asked.
  bool may_close();

 signals:
  void returned();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void set_tab_order();
  void mark_flaws(const std::vector<Flaw>& flaws);
  std::vector<QString> input_texts() const;
  void fill_tabs_from_row();

  const Shape& shape_;
  FailureReporter report_;
  DiscardQuestion discard_;
  std::array<FieldEdit*, kFieldCount> fields_{};
  QPushButton* compute_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* details_button_ = nullptr;
  QWidget* picture_ = nullptr;
  // The last section a Compute finished, which the details window shows.
  std::shared_ptr<const Section> last_;
  QPointer<DetailsWindow> details_;  // a window of its own, not a child: see 详细_Click
  // The schedule row the section came from, while the inputs are the row's.
  struct Row {
    RowInputs inputs;
    std::vector<QString> texts;  // the input fields as the row's section has them
    bool tabs_filled = false;
  };
  std::optional<Row> row_;
};

}  // namespace kolbrant::app
