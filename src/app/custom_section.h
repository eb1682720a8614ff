#pragma once

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "calc/polygon.h"
#include "shapes/outline_legs.h"

namespace kolbrant::app {

// A custom section as its window evaluated it: what its drawing, its table,
// the copy, the sheet and the DXF show.
struct CustomSection {
  QString name;  // the drawing's file name, or 未命名
  // The rings whose corners all read as numbers, in millimetres: drawn even
  // when they make no section, so that the user sees what is wrong.
  std::vector<Ring> typed;
  PolygonEvaluation evaluation;
  // The legs for JGJ 149, or why the rules do not cover the outline; only
  // for a section that evaluated.
  std::optional<std::variant<OutlineLegs, BandsProblem>> legs;
  // Why there is no section, in Chinese: a cell that is no number, or the
  // evaluation's reason. Empty when it evaluated.
  QString problem;

  bool ok() const { return evaluation.ok(); }
};

// Evaluates the texts of the rings (calc/polygon.h) and finds the legs.
CustomSection evaluate_custom(QString name, std::vector<Ring> typed, const PolygonTexts& texts);

// One property as the table shows it.
struct PropertyRow {
  QString name, symbol, unit;
  double value;
};
// The section's properties in the order of a template's details: A, the
// centroid, Ix, Iy, the extended properties (calc/evaluation.h), the
// equivalent rectangle and its area's ratio to A.
std::vector<PropertyRow> property_rows(const SectionProperties& p);

// What the JGJ 149 checks say, a line each: the outline read as a template
// ("按 L 形截面检查：L1 = 600 mm …") and its findings, or why not covered.
QStringList leg_lines(const CustomSection& s);

// The section to scale in `area`: the outline and holes, the centroid, the
// centroidal and principal axes and the equivalent rectangle; the typed
// corners in red when they make no section. One code for screen, printer
// and PDF.
void paint_custom_drawing(QPainter& painter, const QRectF& area, const CustomSection& s);

// The calculation sheet on one page.
void paint_custom_sheet(QPainter& painter, const QRectF& page, const CustomSection& s,
                        const QDate& date);

// Writes the sheet as a one-page A4 PDF through a temporary file: a failure
// leaves no file. Empty, or what went wrong in the system's words.
QString write_custom_pdf(const QString& path, const CustomSection& s, const QDate& date);

// The properties and checks for the clipboard, full precision.
QString custom_tsv(const CustomSection& s);
QString custom_html(const CustomSection& s);

}  // namespace kolbrant::app
