#include "app/custom_section.h"

#include <QFileInfo>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>
#include <numbers>

#include "app/fonts.h"
#include "app/qs.h"
#include "app/section_sheet.h"
#include "calc/details.h"
#include "calc/evaluation.h"
#include "calc/units.h"

namespace kolbrant::app {

namespace {

QPolygonF polygon_of(const Ring& ring, const QTransform& t) {
  QPolygonF out;
  for (SectionPoint p : ring) out << t.map(QPointF(p.u, p.v));
  return out;
}

}  // namespace

QString sheet_id(const QString& name) {
  if (name == QStringLiteral("未命名")) return {};
  // A file's name without its extension; a schedule row's ID as it is.
  for (const QLatin1StringView extension : {QLatin1StringView(".csv"), QLatin1StringView(".dxf")}) {
    if (name.endsWith(extension, Qt::CaseInsensitive)) return name.chopped(extension.size());
  }
  return name;
}

CustomSection evaluate_custom(QString name, std::vector<Ring> typed, const PolygonTexts& texts) {
  CustomSection s;
  s.name = std::move(name);
  s.typed = std::move(typed);
  s.evaluation = evaluate_polygon(texts);
  if (s.evaluation.ok()) {
    s.legs = outline_legs(s.evaluation.millimetres);
    EvaluatedSection details = evaluated_polygon(s.evaluation);
    details.title = "自定义截面";
    details.id = sheet_id(s.name).toStdString();
    s.details = std::make_shared<const EvaluatedSection>(std::move(details));
  } else {
    s.problem = QString::fromStdString(s.evaluation.chinese);
  }
  return s;
}

std::vector<PropertyRow> property_rows(const SectionProperties& p) {
  const EquivalentRectangle r = equivalent_rectangle(p);
  std::vector<PropertyRow> rows = {
      {QStringLiteral("面积"), QStringLiteral("A"), QStringLiteral("m²"), p.area},
      {QStringLiteral("形心 u"), QStringLiteral("u"), QStringLiteral("mm"), millimetres(p.u)},
      {QStringLiteral("形心 v"), QStringLiteral("v"), QStringLiteral("mm"), millimetres(p.v)},
      {QStringLiteral("惯性矩 绕X"), QStringLiteral("Ix"), QStringLiteral("m⁴"), p.Ix},
      {QStringLiteral("惯性矩 绕Y"), QStringLiteral("Iy"), QStringLiteral("m⁴"), p.Iy},
  };
  for (const Quantity& q : kExtended) {
    rows.push_back({qs(q.chinese), qs(q.symbol), qs(q.shown_unit), reported(q, p)});
  }
  rows.push_back(
      {QStringLiteral("等效矩形 宽"), QStringLiteral("b"), QStringLiteral("mm"), millimetres(r.b)});
  rows.push_back(
      {QStringLiteral("等效矩形 高"), QStringLiteral("h"), QStringLiteral("mm"), millimetres(r.h)});
  rows.push_back(
      {QStringLiteral("等效矩形面积 / A"), QStringLiteral("b·h/A"), QString(), p.rectangle_ratio});
  return rows;
}

QStringList leg_lines(const CustomSection& s) {
  QStringList lines;
  if (s.details) {
    for (const EvaluatedSection::FindingLine& f : s.details->findings) lines << qs(f.text);
  }
  return lines;
}

void paint_custom_drawing(QPainter& painter, const QRectF& area, const CustomSection& s) {
  if (s.details) {
    paint_drawing(painter, area, *s.details);
    return;
  }
  Bounds box;
  for (const Ring& r : s.typed) {
    for (SectionPoint p : r) {
      if (std::isfinite(p.u) && std::isfinite(p.v)) box.add(p);
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (box.empty) {
    painter.setPen(Qt::gray);
    painter.setFont(song_latin(10));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("尚无角点"));
    painter.restore();
    return;
  }
  // One transform from millimetres, v up, to the area.
  const double margin = 16;
  const double w = std::max(box.width(), 1e-9), h = std::max(box.height(), 1e-9);
  const double scale = std::min((area.width() - 2 * margin) / w, (area.height() - 2 * margin) / h);
  QTransform t;
  t.translate(area.center().x(), area.center().y());
  t.scale(scale, -scale);
  t.translate(-(box.min_u + box.max_u) / 2, -(box.min_v + box.max_v) / 2);
  painter.setPen(QPen(QColor(200, 0, 0), 1.5));
  for (const Ring& r : s.typed) {
    painter.drawPolygon(polygon_of(r, t));
    for (SectionPoint p : r) painter.drawEllipse(t.map(QPointF(p.u, p.v)), 2.0, 2.0);
  }
  painter.restore();
}

}  // namespace kolbrant::app
