#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "app/capacity_pictures.h"
#include "app/reinforcement_panel.h"

namespace kolbrant::app {

class CapacityTab;

// What the calculation sheet's second page prints: the reinforcement and
// load inputs as given, what the core made of them, and the loads' verdicts
// with their pictures.
struct CapacitySheet {
  QString title;                   // the section's name: "L型截面"
  std::vector<GivenInput> inputs;  // as the panel shows them
  ReinforcementInput input;        // the grades, for the materials
  std::shared_ptr<const Reinforced> section;
  std::shared_ptr<const CapacityFigures> figures;  // null without loads
};

// The page of the panel and the tab as they stand; none when the panel
// computed nothing (nothing given, or a wrong entry): the sheet then stays
// one page.
std::optional<CapacitySheet> capacity_sheet(const QString& title, const ReinforcementPanel& panel,
                                            const CapacityTab& tab);

// The second page of the sheet on `painter`'s device: the inputs, the
// materials with their tables, the bars, the axial results and findings, the
// loads with their ratios, both pictures, the method and the conventions.
void paint_capacity_page(QPainter& painter, const QRectF& page, const CapacitySheet& sheet,
                         const QDate& date);
// The same inside `frame`, the page within its margins.
void paint_capacity_page_in(QPainter& painter, const QRectF& frame, const CapacitySheet& sheet,
                            const QDate& date);

// The method and the conventions as the sheet states them.
QString method_text();
QString conventions_text();

}  // namespace kolbrant::app
