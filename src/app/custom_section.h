#pragma once

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "calc/evaluated_section.h"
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
  // The section as the details window, the sheet, the copy and the DXF take
  // any section (calc/evaluated_section.h), its findings the legs' below;
  // only for a section that evaluated.
  std::shared_ptr<const EvaluatedSection> details;

  bool ok() const { return evaluation.ok(); }
};

// Evaluates the texts of the rings (calc/polygon.h) and finds the legs.
// The 构件编号 the sheet gives a custom section of that name: the file's name
// without .csv or .dxf, a schedule row's ID as it is, none while unnamed.
QString sheet_id(const QString& name);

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

// The section to scale in `area`: a section as the one drawing of every
// section draws it (app/section_sheet.h); typed corners that make no section
// in red, each corner marked.
void paint_custom_drawing(QPainter& painter, const QRectF& area, const CustomSection& s);

}  // namespace kolbrant::app
