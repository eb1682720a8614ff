#pragma once

#include <optional>
#include <vector>

#include <QObject>

#include "app/capacity_sheet_page.h"
#include "rc/reinforced_section.h"
#include "section/geometry.h"

class QTabWidget;

namespace kolbrant::app {

class CapacityTab;
class ReinforcementPanel;

// The details window's 配筋与荷载 and 承载力 tabs together: the panel's
// section with bars goes to the capacity tab, and both to the drawing and the
// sheet through this one object, so that the window needs a few lines only.
class ReinforcementTabs : public QObject {
  Q_OBJECT

 public:
  // Adds the two tabs to `tabs`.
  explicit ReinforcementTabs(QTabWidget* tabs);

  // The window's section; none when there is no real section.
  void set_section(std::optional<SectionConcrete> concrete);

  // The bars placed, in metres in the section's axes; none unless given and
  // accepted.
  std::vector<Bar> bars() const;

  // The sheet's second page, or none when nothing is given.
  std::optional<CapacitySheet> sheet(const QString& title) const;

  ReinforcementPanel* panel() const { return panel_; }
  CapacityTab* capacity() const { return capacity_; }

 signals:
  // After any change of the inputs, the loads or the section.
  void changed();

 private:
  ReinforcementPanel* panel_;
  CapacityTab* capacity_;
};

}  // namespace kolbrant::app
