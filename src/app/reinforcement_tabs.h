#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "app/capacity_sheet_page.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"
#include "section/geometry.h"

namespace kolbrant::app {

class CapacityTab;
class DetailsWindow;
class ReinforcementPanel;

// The details window's 配筋与荷载 and 承载力 tabs together, hooked into the
// window through its tabs, its section_shown() and its sheet pages: the
// window's section goes to the panel, the panel's section with bars to the
// capacity tab and, its bars in millimetres, back into the window's drawing,
// and the second page of the sheet prints while something is given.
//
// The tabs' contents are built when one of them is first opened (or asked
// for): most sections are looked at without bars, and the details window
// opens without building the forms it does not show.
class ReinforcementTabs : public QObject {
  Q_OBJECT

 public:
  explicit ReinforcementTabs(DetailsWindow* window);

  // The bars placed, in metres in the section's axes; none unless given and
  // accepted.
  std::vector<Bar> bars() const;

  // The sheet's second page, or none when nothing is given.
  std::optional<CapacitySheet> sheet() const;

  // A schedule row's reinforcement inputs and loads, as it writes them, in
  // place of whatever the tabs held.
  void set_row(std::span<const std::pair<RcKey, std::string>> reinforcement,
               std::span<const std::array<std::string, 3>> loads);

  // The tabs' contents, built now if they were not.
  ReinforcementPanel* panel();
  CapacityTab* capacity();

  // Whether the tabs hold entries of the user's own: other than empty, or
  // than a schedule row's as it gave them. Nothing else keeps them.
  bool typed() const;

 signals:
  // After any change of the inputs, the loads or the section.
  void changed();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void build();
  void section_shown();
  void show_bars();
  // Every entry of the tabs, as one text to compare.
  QString entries() const;

  DetailsWindow* window_;
  QWidget* panel_page_;  // the tabs as added, empty until built
  QWidget* capacity_page_;
  ReinforcementPanel* panel_ = nullptr;
  CapacityTab* capacity_ = nullptr;
  bool showing_bars_ = false;  // the window shows the section with our bars: not a new one
  QString given_;              // the entries as built or as a schedule row gave them
};

}  // namespace kolbrant::app
