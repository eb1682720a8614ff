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

QString mm(double v) { return QString::number(v, 'g', 6); }

QPolygonF polygon_of(const Ring& ring, const QTransform& t) {
  QPolygonF out;
  for (SectionPoint p : ring) out << t.map(QPointF(p.u, p.v));
  return out;
}

}  // namespace

CustomSection evaluate_custom(QString name, std::vector<Ring> typed, const PolygonTexts& texts) {
  CustomSection s;
  s.name = std::move(name);
  s.typed = std::move(typed);
  s.evaluation = evaluate_polygon(texts);
  if (s.evaluation.ok()) {
    s.legs = outline_legs(s.evaluation.millimetres);
  } else {
    s.problem = QString::fromStdString(s.evaluation.chinese);
  }
  return s;
}

std::vector<PropertyRow> property_rows(const SectionProperties& p) {
  const EquivalentRectangle r = equivalent_rectangle(p);
  std::vector<PropertyRow> rows = {
      {QStringLiteral("面积"), QStringLiteral("A"), QStringLiteral("m²"), p.area},
      {QStringLiteral("形心 u"), QStringLiteral("x"), QStringLiteral("mm"), millimetres(p.u)},
      {QStringLiteral("形心 v"), QStringLiteral("y"), QStringLiteral("mm"), millimetres(p.v)},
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
  if (!s.legs) return {};
  if (const auto* problem = std::get_if<BandsProblem>(&*s.legs)) {
    return {QStringLiteral("未检查：JGJ 149 关于肢的规定只适用于由直肢组成的 L、T、十、Z "
                           "形截面（%1）。")
                .arg(QString::fromStdString(problem->chinese))};
  }
  const OutlineLegs& legs = std::get<OutlineLegs>(*s.legs);
  QStringList inputs;
  for (const Input& input : legs.shape->inputs) {
    inputs << QStringLiteral("%1 = %2").arg(qs(dimension_name(input.field)),
                                            mm(legs.millimetres[input.field].value()));
  }
  QStringList lines = {QStringLiteral("外轮廓按%1检查（mm）：%2")
                           .arg(qs(legs.shape->chinese_name), inputs.join(QStringLiteral("，")))};
  for (const Finding& f : legs.checks.findings()) lines << QString::fromStdString(chinese_text(f));
  return lines;
}

void paint_custom_drawing(QPainter& painter, const QRectF& area, const CustomSection& s) {
  std::vector<Ring> shown;
  if (s.ok()) {
    for (const Polygon& p : s.evaluation.millimetres.polygons) {
      shown.push_back(p.outer);
      for (const Ring& h : p.holes) shown.push_back(h);
    }
  } else {
    shown = s.typed;
  }
  Bounds box;
  for (const Ring& r : shown) {
    for (SectionPoint p : r) {
      if (std::isfinite(p.u) && std::isfinite(p.v)) box.add(p);
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double unit = std::max(1.0, area.height() / 300);  // a line's width on this device
  if (box.empty) {
    painter.setPen(Qt::gray);
    painter.setFont(song(10));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("尚无角点"));
    painter.restore();
    return;
  }
  // One transform from millimetres, v up, to the area, with room for the labels.
  const double margin = 28 * unit;
  const double w = std::max(box.width(), 1e-9), h = std::max(box.height(), 1e-9);
  const double scale = std::min((area.width() - 2 * margin) / w, (area.height() - 2 * margin) / h);
  QTransform t;
  t.translate(area.center().x(), area.center().y());
  t.scale(scale, -scale);
  t.translate(-(box.min_u + box.max_u) / 2, -(box.min_v + box.max_v) / 2);

  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const Ring& r : shown) {
    path.addPolygon(polygon_of(r, t));
    path.closeSubpath();
  }
  if (s.ok()) {
    painter.fillPath(path, QColor(225, 225, 225));
    painter.setPen(QPen(Qt::black, 1.5 * unit));
  } else {
    painter.setPen(QPen(QColor(200, 0, 0), 1.5 * unit));
  }
  painter.drawPath(path);
  if (!s.ok()) {
    for (const Ring& r : shown) {
      for (SectionPoint p : r) painter.drawEllipse(t.map(QPointF(p.u, p.v)), 2 * unit, 2 * unit);
    }
    painter.restore();
    return;
  }

  const SectionProperties& p = *s.evaluation.properties;
  const QPointF c = t.map(QPointF(millimetres(p.u), millimetres(p.v)));
  const double reach = std::max(area.width(), area.height());
  painter.setFont(song(9));
  // Centroidal axes X and Y, across the whole area.
  painter.setPen(QPen(QColor(0, 100, 0), unit, Qt::DashDotLine));
  painter.drawLine(QPointF(area.left(), c.y()), QPointF(area.right(), c.y()));
  painter.drawLine(QPointF(c.x(), area.top()), QPointF(c.x(), area.bottom()));
  painter.drawText(QPointF(area.right() - 14 * unit, c.y() - 4 * unit), QStringLiteral("X"));
  painter.drawText(QPointF(c.x() + 4 * unit, area.top() + 12 * unit), QStringLiteral("Y"));
  // Principal axes 1 and 2, θ counter-clockwise from X (the screen's v runs down).
  painter.save();
  painter.setClipRect(area);
  const double theta = p.theta * std::numbers::pi / 180;
  const QPointF d1(std::cos(theta), -std::sin(theta)), d2(std::sin(theta), std::cos(theta));
  painter.setPen(QPen(QColor(0, 0, 180), unit, Qt::DashLine));
  painter.drawLine(c - d1 * reach, c + d1 * reach);
  painter.drawLine(c - d2 * reach, c + d2 * reach);
  const double label = std::min(area.width(), area.height()) / 2 - 12 * unit;
  painter.drawText(c + d1 * label + QPointF(2 * unit, -2 * unit), QStringLiteral("1"));
  painter.drawText(c - d2 * label + QPointF(2 * unit, -2 * unit), QStringLiteral("2"));
  painter.restore();
  // The equivalent rectangle about the centroid.
  const EquivalentRectangle r = equivalent_rectangle(p);
  const double rb = millimetres(r.b) * scale, rh = millimetres(r.h) * scale;
  painter.setPen(QPen(QColor(160, 80, 0), unit, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(c.x() - rb / 2, c.y() - rh / 2, rb, rh));
  painter.setPen(QPen(Qt::red, 1.5 * unit));
  painter.drawEllipse(c, 3 * unit, 3 * unit);
  painter.drawText(c + QPointF(5 * unit, 12 * unit), QStringLiteral("C"));
  painter.restore();
}

void paint_custom_sheet(QPainter& painter, const QRectF& page, const CustomSection& s,
                        const QDate& date) {
  painter.save();
  const double mm_px = page.width() / 210;  // the page is A4 wide
  const QRectF body = page.adjusted(20 * mm_px, 15 * mm_px, -20 * mm_px, -15 * mm_px);
  QFont title = song(16, true);
  title.setPixelSize(static_cast<int>(6 * mm_px));
  QFont text = song(10);
  text.setPixelSize(static_cast<int>(3.5 * mm_px));
  const double line = 5.2 * mm_px;
  painter.setPen(Qt::black);
  painter.setFont(title);
  painter.drawText(QRectF(body.left(), body.top(), body.width(), 10 * mm_px), Qt::AlignCenter,
                   QStringLiteral("自定义截面计算书"));
  painter.setFont(text);
  double y = body.top() + 14 * mm_px;
  painter.drawText(QPointF(body.left(), y),
                   QStringLiteral("截面：%1　　日期：%2").arg(s.name, date.toString(Qt::ISODate)));
  y += 3 * mm_px;
  const QRectF drawing(body.left(), y, body.width(), 85 * mm_px);
  painter.setPen(QPen(Qt::gray, 0.2 * mm_px));
  painter.drawRect(drawing);
  paint_custom_drawing(painter, drawing.adjusted(mm_px, mm_px, -mm_px, -mm_px), s);
  painter.setFont(text);
  painter.setPen(Qt::black);
  y = drawing.bottom() + 7 * mm_px;
  if (!s.ok()) {
    painter.drawText(QPointF(body.left(), y), QStringLiteral("不构成截面：") + s.problem);
    painter.restore();
    return;
  }
  const double columns[] = {0, 55, 80, 125};  // mm from the body's left
  const QStringList head = {QStringLiteral("特性"), QStringLiteral("符号"), QStringLiteral("数值"),
                            QStringLiteral("单位")};
  for (int k = 0; k < 4; ++k)
    painter.drawText(QPointF(body.left() + columns[k] * mm_px, y), head[k]);
  y += 1.5 * mm_px;
  painter.drawLine(QPointF(body.left(), y), QPointF(body.left() + 140 * mm_px, y));
  y += line - 1.5 * mm_px;
  for (const PropertyRow& row : property_rows(*s.evaluation.properties)) {
    const QString cells[] = {row.name, row.symbol, shown(row.value), row.unit};
    for (int k = 0; k < 4; ++k) {
      painter.drawText(QPointF(body.left() + columns[k] * mm_px, y), cells[k]);
    }
    y += line;
  }
  y += line / 2;
  painter.drawText(QPointF(body.left(), y), QStringLiteral("JGJ 149 检查"));
  y += line;
  QStringList lines = leg_lines(s);
  lines << qs(kEquivalentRectangleNote);
  for (const QString& l : lines) {
    const QRectF box(body.left(), y - 4 * mm_px, body.width(), body.bottom() - y);
    const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, l);
    painter.drawText(box, Qt::TextWordWrap, l);
    y += used.height() + 1.2 * mm_px;
  }
  painter.restore();
}

QString write_custom_pdf(const QString& path, const CustomSection& s, const QDate& date) {
  // A new file renamed into place would replace a device or a pipe, not write to it.
  const QFileInfo target(path);
  if (target.exists() && target.isDir()) return QStringLiteral("it is a folder");
  if (target.exists() && !target.isFile()) return QStringLiteral("it is not a regular file");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  {
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("自定义截面计算书"));
    writer.setCreator(QStringLiteral("Kolbrant"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return QStringLiteral("PDF writer failed to start");
    }
    paint_custom_sheet(painter, QRectF(0, 0, writer.width(), writer.height()), s, date);
    painter.end();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

QString custom_tsv(const CustomSection& s) {
  QString out = QStringLiteral("自定义截面 %1\n").arg(s.name);
  if (!s.ok()) return out + s.problem + QLatin1Char('\n');
  out += QStringLiteral("特性\t符号\t数值\t单位\n");
  for (const PropertyRow& row : property_rows(*s.evaluation.properties)) {
    out += QStringLiteral("%1\t%2\t%3\t%4\n").arg(row.name, row.symbol, full(row.value), row.unit);
  }
  out += QStringLiteral("\nJGJ 149\n");
  for (const QString& l : leg_lines(s)) out += l + QLatin1Char('\n');
  return out;
}

QString custom_html(const CustomSection& s) {
  QString out = QStringLiteral("<p>自定义截面 %1</p>").arg(s.name.toHtmlEscaped());
  if (!s.ok()) return out + QStringLiteral("<p>%1</p>").arg(s.problem.toHtmlEscaped());
  out += QStringLiteral("<table><tr><th>特性</th><th>符号</th><th>数值</th><th>单位</th></tr>");
  for (const PropertyRow& row : property_rows(*s.evaluation.properties)) {
    out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
               .arg(row.name.toHtmlEscaped(), row.symbol.toHtmlEscaped(), full(row.value),
                    row.unit.toHtmlEscaped());
  }
  out += QStringLiteral("</table><p>JGJ 149</p>");
  for (const QString& l : leg_lines(s)) out += QStringLiteral("<p>%1</p>").arg(l.toHtmlEscaped());
  return out;
}

}  // namespace kolbrant::app
