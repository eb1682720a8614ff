#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "app/capacity_pictures.h"
#include "app/reinforcement_panel.h"
#include "app/section_sheet.h"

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

// Where the loads table goes: as many rows as the capacity page holds beside
// its pictures at their full size, the rest on pages of their own, each
// under the table's header row. Worked out once, before painting, for the
// painting and the page count alike, so that the preview, the PDF and the
// report agree.
struct LoadRows {
  std::size_t begin = 0, end = 0;  // loads [begin, end), 0 the first
};
struct CapacityLayout {
  LoadRows first;                 // on the capacity page
  std::vector<LoadRows> further;  // one a page after it
  // Every row on the capacity page, with the method set close under the
  // pictures rather than in the room it has with a few loads.
  bool method_close = false;
};
CapacityLayout capacity_layout(const CapacitySheet& sheet);

// The pages the sheet adds for `sheet` (Sheet::more), in order: the capacity
// page (the inputs, the materials with their tables, the bars, the axial
// results and findings, the loads with their ratios, both pictures, the
// method and the conventions), then the pages that continue the loads.
std::vector<SheetPage> capacity_sheet_pages(const CapacitySheet& sheet, const QDate& date);

// The method and the conventions as the sheet states them.
QString method_text();
QString conventions_text();

}  // namespace kolbrant::app
