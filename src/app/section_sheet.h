#pragma once

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "calc/details.h"
#include "calc/evaluation.h"
#include "calc/shape.h"
#include "procedure/field_store.h"

namespace kolbrant::app {

struct CapacitySheet;

// One computed section, as the details window, its copy, the printer and the
// PDF show it: the fields it was evaluated on and what the core made of them.
struct Section {
  const Shape* shape = nullptr;
  FieldStore fields;
  Evaluation evaluation;
  std::vector<DetailRow> rows;

  Section(const Shape& s, FieldStore f, Evaluation e);
};

// A value as the tables show it: five significant digits.
QString shown(double value);
// A value as a copy carries it: the shortest text that reads back exactly.
QString full(double value);

// "L1 = 600，L2 = 600，T1 = 180，T2 = 180"
QString inputs_line(const Section& s);
// What the checks say, one line each: the findings, or why there are none.
QStringList finding_lines(const Section& s);
// What is wrong with the inputs, one line each; empty for a real section.
QStringList flaw_lines(const Section& s);
// The notes under the table: the equivalent rectangle's, and θ's when every
// axis is principal.
QStringList note_lines(const Section& s);

// The section to scale in `area`: the outline, the centroid, the centroidal
// and principal axes, the equivalent rectangle and the dimension lines. The
// same code draws on the screen, the printer and the PDF. `bars` (metres, in
// the section's axes) are drawn as circles of their diameter.
void paint_drawing(QPainter& painter, const QRectF& area, const Section& s,
                   std::span<const Bar> bars = {});

// The calculation sheet (计算书) on one page of `painter`'s device.
void paint_sheet(QPainter& painter, const QRectF& page, const Section& s, const QDate& date,
                 std::span<const Bar> bars = {});

// Writes the sheet as an A4 PDF, through a temporary file renamed into place:
// a failure leaves no file. One page, and a second with the reinforcement and
// the capacity where `second` is given. Returns an empty string or what went
// wrong, in the system's words.
QString write_pdf(const QString& path, const Section& s, const QDate& date,
                  std::span<const Bar> bars = {}, const CapacitySheet* second = nullptr);

// The properties, checks and notes for the clipboard: tab-separated text and
// an HTML table, with full-precision values.
QString as_tsv(const Section& s);
QString as_html(const Section& s);

}  // namespace kolbrant::app
