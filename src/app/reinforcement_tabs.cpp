#include "app/reinforcement_tabs.h"

#include <algorithm>

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/capacity_tab.h"
#include "app/details_window.h"
#include "app/load_table_model.h"
#include "app/qs.h"
#include "app/reinforcement_panel.h"
#include "calc/units.h"

namespace kolbrant::app {

ReinforcementTabs::ReinforcementTabs(DetailsWindow* window) : QObject(window), window_(window) {
  panel_page_ = new QWidget;
  capacity_page_ = new QWidget;
  for (QWidget* page : {panel_page_, capacity_page_}) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    page->installEventFilter(this);  // shown: opened, build the contents
  }
  window->add_tab(panel_page_, QStringLiteral("配筋与荷载"));
  window->add_tab(capacity_page_, QStringLiteral("承载力"));
  window->add_sheet_pages([this]() -> std::vector<SheetPage> {
    if (const std::optional<CapacitySheet> s = sheet()) {
      return capacity_sheet_pages(*s, QDate::currentDate());
    }
    return {};
  });
  connect(window, &DetailsWindow::section_shown, this, &ReinforcementTabs::section_shown);
}

bool ReinforcementTabs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && (watched == panel_page_ || watched == capacity_page_)) {
    build();
  }
  return QObject::eventFilter(watched, event);
}

void ReinforcementTabs::set_row(std::span<const std::pair<RcKey, std::string>> reinforcement,
                                std::span<const std::array<std::string, 3>> loads) {
  // Tabs not yet built hold nothing to replace: a row that gives nothing
  // leaves them unbuilt.
  const bool nothing = loads.empty() && std::ranges::all_of(reinforcement, [](const auto& given) {
                         return given.second.find_first_not_of(" \t\r\n") == std::string::npos;
                       });
  if (!panel_ && nothing) return;
  panel()->set_texts(reinforcement);
  capacity()->model()->set_rows(loads);
  given_ = entries();
}

bool ReinforcementTabs::typed() const { return panel_ && entries() != given_; }

QString ReinforcementTabs::entries() const {
  QString text;
  for (const GivenInput& input : panel_->given()) text += input.label + '\t' + input.text + '\n';
  const LoadTableModel* loads = capacity_->model();
  for (int row = 0; row < loads->rowCount(); ++row) {
    for (int column = 0; column < LoadTableModel::kInputs; ++column) {
      text += loads->text(row, column) + '\t';
    }
    text += '\n';
  }
  return text;
}

ReinforcementPanel* ReinforcementTabs::panel() {
  build();
  return panel_;
}

CapacityTab* ReinforcementTabs::capacity() {
  build();
  return capacity_;
}

void ReinforcementTabs::build() {
  if (panel_) return;
  panel_page_->removeEventFilter(this);
  capacity_page_->removeEventFilter(this);
  // Made in their pages, to take the window's font from the start: a table
  // made on its own and put in later keeps its header in the application's.
  // The panel's form is taller than a small window: it scrolls.
  auto* scroll = new QScrollArea(panel_page_);
  panel_ = new ReinforcementPanel(scroll);
  scroll->setWidget(panel_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  panel_page_->layout()->addWidget(scroll);
  capacity_ = new CapacityTab(capacity_page_);
  capacity_page_->layout()->addWidget(capacity_);
  connect(panel_, &ReinforcementPanel::changed, this, [this] {
    const QStringList problems = panel_->problems();
    capacity_->set_section(panel_->reinforced(), problems.isEmpty() ? QString() : problems.front());
    show_bars();
    emit changed();
  });
  connect(capacity_->model(), &LoadTableModel::loads_changed, this, &ReinforcementTabs::changed);
  given_ = entries();
  section_shown();
  window_->make_room_for_tabs();
}

void ReinforcementTabs::section_shown() {
  if (showing_bars_ || !panel_) return;
  const Section* s = window_->section();
  QStringList flaws;
  if (s) {
    for (const std::string& flaw : s->flaws) flaws << QString::fromStdString(flaw);
  }
  panel_->set_section(s ? concrete_of(*s) : std::nullopt, flaws.join(QStringLiteral("；")));
}

// The window's drawing shows the bars of its section (millimetres, in the
// section's axes): a copy of the section with ours.
void ReinforcementTabs::show_bars() {
  const Section* s = window_->section();
  if (!s) return;
  std::vector<Bar> bars;
  for (const Bar& b : this->bars()) {
    bars.push_back({{millimetres(b.centre.u), millimetres(b.centre.v)}, millimetres(b.diameter)});
  }
  const auto same = [](const Bar& a, const Bar& b) {
    return a.centre == b.centre && a.diameter == b.diameter;
  };
  if (std::ranges::equal(bars, s->millimetres.bars, same)) return;
  auto with_bars = std::make_shared<Section>(*s);
  with_bars->millimetres.bars = std::move(bars);
  showing_bars_ = true;
  window_->show_section(std::move(with_bars));
  showing_bars_ = false;
}

std::vector<Bar> ReinforcementTabs::bars() const {
  return panel_ && panel_->reinforced() ? panel_->reinforced()->section.geometry.bars
                                        : std::vector<Bar>{};
}

std::optional<CapacitySheet> ReinforcementTabs::sheet() const {
  if (!panel_) return std::nullopt;  // never opened: nothing given
  const Section* s = window_->section();
  return capacity_sheet(s ? qs(s->title) : QString(), *panel_, *capacity_);
}

}  // namespace kolbrant::app
