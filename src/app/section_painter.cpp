#include "app/section_painter.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>

#include "app/fonts.h"
#include "drawing/section_drawing.h"

namespace kolbrant::app {

namespace {

using drawing::Layer;

// Colours of the drawing: the section pale, its outline dark, the axes apart.
const QColor kFill(0xdd, 0xe8, 0xf3);
const QColor kOutline(0x1f, 0x3a, 0x5a);
const QColor kBars(0x30, 0x30, 0x30);
const QColor kAxes(0x70, 0x70, 0x70);
const QColor kPrincipal(0xc0, 0x20, 0x20);
const QColor kRectangle(0xd0, 0x70, 0x00);
const QColor kDimension(0x20, 0x20, 0x20);

QColor colour(Layer layer) {
  switch (layer) {
    case Layer::Section:
      return kOutline;
    case Layer::Bars:
      return kBars;
    case Layer::CentroidalAxes:
      return kAxes;
    case Layer::PrincipalAxes:
      return kPrincipal;
    case Layer::EquivalentRectangle:
      return kRectangle;
    case Layer::Dimensions:
      return kDimension;
  }
  return Qt::black;
}

QPen pen(Layer layer, double unit) {
  switch (layer) {
    case Layer::CentroidalAxes:
      return QPen(kAxes, 0.8 * unit, Qt::DashDotLine);
    case Layer::PrincipalAxes:
      return QPen(kPrincipal, unit);
    case Layer::EquivalentRectangle:
      return QPen(kRectangle, 1.2 * unit, Qt::DashLine);
    case Layer::Dimensions:
      return QPen(kDimension, 0.7 * unit);
    case Layer::Section:
    case Layer::Bars:
      break;
  }
  return QPen(colour(layer), 1.5 * unit);
}

}  // namespace

void paint_section(QPainter& p, const QRectF& area, const EvaluatedSection& s, double points) {
  if (s.millimetres.polygons.empty() || area.width() <= 0 || area.height() <= 0) return;
  const double dpi = p.device()->logicalDpiY();
  const double unit = std::max(1.0, dpi / 96.0);  // a screen pixel in device dots
  const double letters = points * dpi / 72;
  double scale = 1;
  const drawing::SectionDrawing d =
      drawing::fit_section(s, area.width(), area.height(), letters, scale);
  const SectionPoint middle = d.extent.centre();
  const QPointF centre = area.center();
  // Section millimetres, v upwards, to the device, y downwards.
  const auto map = [&](SectionPoint q) {
    return QPointF(centre.x() + (q.u - middle.u) * scale, centre.y() - (q.v - middle.v) * scale);
  };
  const auto map_box = [&](const drawing::Box& b) {
    return QRectF(map({b.min_u, b.max_v}), map({b.max_u, b.min_v}));
  };

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(area);

  // Every ring a closed path; the holes, inside their outer rings, stay empty.
  QPainterPath body;
  body.setFillRule(Qt::OddEvenFill);
  for (const auto* rings : {&d.outlines, &d.holes}) {
    for (const Ring& ring : *rings) {
      QPolygonF corners;
      for (const SectionPoint& c : ring) corners << map(c);
      body.addPolygon(corners);
      body.closeSubpath();
    }
  }
  p.fillPath(body, kFill);
  p.strokePath(body, pen(Layer::Section, unit));

  p.setPen(QPen(kBars, 0.8 * unit));
  p.setBrush(kBars);
  for (const drawing::Circle& c : d.bars)
    p.drawEllipse(map(c.centre), c.radius * scale, c.radius * scale);
  p.setBrush(Qt::NoBrush);

  for (const drawing::Line& l : d.lines) {
    p.setPen(pen(l.layer, unit));
    p.drawLine(map(l.from), map(l.to));
  }
  if (d.angle) {
    p.setPen(pen(d.angle->layer, unit));
    const QPointF c = map(d.angle->centre);
    const double r = d.angle->radius * scale;
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(d.angle->start * 16),
              static_cast<int>((d.angle->end - d.angle->start) * 16));
  }
  p.setPen(pen(Layer::Dimensions, unit));
  for (const drawing::Dimension& dim : d.dimensions) {
    for (const drawing::Line& l : dim.lines) p.drawLine(map(l.from), map(l.to));
  }
  for (const drawing::Line& l : d.leaders) {
    p.setPen(QPen(colour(l.layer), 0.6 * unit));
    p.drawLine(map(l.from), map(l.to));
  }

  if (d.centroid) {
    const QPointF c = map(*d.centroid);
    const double r = d.centroid_radius * scale, arm = 0.6 * d.text_height * scale;
    p.setPen(QPen(kOutline, 1.2 * unit));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawLine(c + QPointF(-arm, 0), c + QPointF(arm, 0));
    p.drawLine(c + QPointF(0, -arm), c + QPointF(0, arm));
  }

  // Each label centred in the box the drawing gave it, never wider.
  QFont font = song_latin(points);
  for (const drawing::Text& t : d.texts) {
    const QRectF box = map_box(t.box);
    const QString text = QString::fromStdString(t.text);
    const double room = t.vertical ? box.height() : box.width();
    font.setPointSizeF(std::max(0.5, t.height * scale * 72 / dpi));
    const double wide = QFontMetricsF(font, p.device()).horizontalAdvance(text);
    if (wide > room && wide > 0) font.setPointSizeF(font.pointSizeF() * room / wide);
    p.setFont(font);
    p.setPen(colour(t.layer));
    p.save();
    p.translate(box.center());
    if (t.vertical) p.rotate(-90);
    const double w = t.vertical ? box.height() : box.width();
    const double h = t.vertical ? box.width() : box.height();
    p.drawText(QRectF(-w / 2, -h / 2, w, h), Qt::AlignCenter, text);
    p.restore();
  }
  p.restore();
}

}  // namespace kolbrant::app
