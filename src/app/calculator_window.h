#pragma once

#include <array>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/failure_report.h"
#include "app/field_edit.h"
#include "calc/compute.h"
#include "calc/shape.h"

namespace kolbrant::app {

// One calculator window, built from a shape's design table: group boxes,
// labels, fields, the section drawing and the two buttons. Its field texts
// are the only store of a calculation.
class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  CalculatorWindow(const Shape& shape, FailureReporter report);

  // Runs the Compute procedure. A failure is reported and changes no field.
  void 计算_Click();
  // Hides the window with its texts and position; the main window comes forward.
  void 返回_Click();

  const Shape& shape() const { return shape_; }
  QLineEdit* field(Field f) const { return fields_[index(f)]; }  // null where the window has none

 signals:
  void returned();

 private:
  void build();
  void set_tab_order();
  void mark_flaws(const std::vector<Flaw>& flaws);

  const Shape& shape_;
  FailureReporter report_;
  std::array<FieldEdit*, kFieldCount> fields_{};
  QPushButton* compute_ = nullptr;
  QPushButton* back_ = nullptr;
  QWidget* picture_ = nullptr;
};

}  // namespace kolbrant::app
