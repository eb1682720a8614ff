#pragma once

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "calc/details.h"
#include "calc/evaluated_section.h"

namespace kolbrant::app {

// The details window, its copy, the printer and the PDF show any evaluated
// section (calc/evaluated_section.h): a template's, a polygon's, any
// geometry's.
using Section = EvaluatedSection;

// A value as the tables show it: five significant digits, never an exponent
// (a centroid 125213.53 mm from the origin of a plan was "1.2521e+05").
QString shown(double value);
// A value as a copy carries it: 15 significant digits, as kolbrant-calc
// writes it, so that equal values read equal (an equal-leg L's ix and iy).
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

// The section to scale in `area` (app/section_painter.h): the same code
// draws on the screen, the printer and the PDF.
void paint_drawing(QPainter& painter, const QRectF& area, const Section& s);

// The calculation sheet (计算书) of a section: its first page shows the
// section, its properties and findings; a front end that knows more of the
// section (reinforcement, capacity) adds pages after it:
//
//   Sheet sheet{section, date};
//   sheet.more.push_back([](QPainter& p, const QRectF& frame, const Section& s) { … });
//   sheet.project = sheet_project();
//   write_pdf(path, sheet);  // or print_preview() page by page
//
// Every page ends in a title block to sign: 工程名称 (`project`), 构件编号
// (the section's id), 日期, 设计, 校对, 审核 and 第 N 页 共 M 页; what is not
// known is left blank to be written by hand. Each further page is painted
// inside `frame`, the page within its margins above the title block.
using SheetPage = std::function<void(QPainter&, const QRectF& frame, const Section&)>;
struct Sheet {
  const Section& section;
  QDate date;
  std::vector<SheetPage> more;  // the pages after the first, in order
  QString project;              // 工程名称; empty leaves the line blank

  int page_count() const { return 1 + static_cast<int>(more.size()); }
};

// The project name the sheets carry, kept in the settings between runs.
QString sheet_project();
void set_sheet_project(const QString& project);

// A row's unit, shown only after a number ("对称" stands alone), and then
// the mark of the row's note under the table: "° *".
QString unit_cell(const DetailRow& row);

// The size of `frame` a further page is painted in, in millimetres: the sheet
// is A4 in the preview, the PDF and the report alike, so a page's layout (how
// many rows it holds) is known before it is painted.
QSizeF further_page_mm();

// One page of the sheet (0 the first) on `painter`'s device, `page` its whole area.
void paint_sheet_page(QPainter& painter, const QRectF& page, const Sheet& sheet, int index);

// The first page alone.
void paint_sheet(QPainter& painter, const QRectF& page, const Section& s, const QDate& date);

// Writes the sheet as an A4 PDF, through a temporary file renamed into place:
// a failure leaves no file. Returns an empty string or what went wrong, in
// the system's words.
QString write_pdf(const QString& path, const Sheet& sheet);
QString write_pdf(const QString& path, const Section& s, const QDate& date);

// The properties, checks and notes for the clipboard: tab-separated text and
// an HTML table, with full-precision values.
QString as_tsv(const Section& s);
QString as_html(const Section& s);

}  // namespace kolbrant::app
