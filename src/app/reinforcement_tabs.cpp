#include "app/reinforcement_tabs.h"

#include <QScrollArea>
#include <QTabWidget>

#include "app/capacity_tab.h"
#include "app/load_table_model.h"
#include "app/reinforcement_panel.h"

namespace kolbrant::app {

ReinforcementTabs::ReinforcementTabs(QTabWidget* tabs) : QObject(tabs) {
  panel_ = new ReinforcementPanel;
  // The panel's form is taller than a small window: it scrolls.
  auto* scroll = new QScrollArea;
  scroll->setWidget(panel_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  tabs->addTab(scroll, QStringLiteral("配筋与荷载"));
  capacity_ = new CapacityTab;
  tabs->addTab(capacity_, QStringLiteral("承载力"));
  connect(panel_, &ReinforcementPanel::changed, this, [this] {
    capacity_->set_section(panel_->reinforced());
    emit changed();
  });
  connect(capacity_->model(), &LoadTableModel::loads_changed, this, &ReinforcementTabs::changed);
  capacity_->set_section(panel_->reinforced());
}

void ReinforcementTabs::set_section(std::optional<SectionConcrete> concrete) {
  panel_->set_section(std::move(concrete));
}

std::vector<Bar> ReinforcementTabs::bars() const {
  return panel_->reinforced() ? panel_->reinforced()->section.geometry.bars : std::vector<Bar>{};
}

std::optional<CapacitySheet> ReinforcementTabs::sheet(const QString& title) const {
  return capacity_sheet(title, *panel_, *capacity_);
}

}  // namespace kolbrant::app
