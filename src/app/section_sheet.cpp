#include "app/section_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>

#include "app/fonts.h"
#include "app/qs.h"
#include "calc/jgj149.h"
#include "calc/units.h"

namespace kolbrant::app {

namespace {

double millimetres(const Section& s, Field input) {
  return (*s.evaluation.outcome.millimetres)[input].value();
}

// An input in millimetres as people write it: "100000", "0.5", never "1e+05".
QString mm_text(double v) { return QString::number(v, 'g', 15); }

double row_value(const Section& s, Detail key) {
  for (const DetailRow& row : s.rows) {
    if (row.key == key && row.value) return *row.value;
  }
  return 0;
}

// A mark beside a value that has a note under the table; a copy carries the
// plain number, so that a spreadsheet reads it as one.
QString value_cell(const DetailRow& row, QString (*format)(double), bool mark = true) {
  if (row.value) {
    return format(*row.value) + (mark && !row.note.empty() ? QStringLiteral(" *") : QString());
  }
  if (!row.text.empty()) return QString::fromStdString(row.text);
  return QStringLiteral("—");
}

// Colours of the drawing: the section pale, its outline dark, the axes apart.
const QColor kFill(0xdd, 0xe8, 0xf3);
const QColor kOutline(0x1f, 0x3a, 0x5a);
const QColor kAxes(0x70, 0x70, 0x70);
const QColor kPrincipal(0xc0, 0x20, 0x20);
const QColor kRectangle(0xd0, 0x70, 0x00);
const QColor kDimension(0x20, 0x20, 0x20);

// A dimension line with its two extension lines, 45° ticks at its ends and
// its value on the far side from the section.
void paint_dimension(QPainter& p, double unit, QPointF a, QPointF b, QPointF from, QPointF to,
                     const QString& text, bool vertical, bool text_after) {
  const double tick = 4 * unit;
  p.drawLine(from, a);
  p.drawLine(to, b);
  p.drawLine(a, b);
  for (QPointF end : {a, b}) p.drawLine(end + QPointF(-tick, tick), end + QPointF(tick, -tick));
  const QFontMetricsF fm(p.font());
  const QPointF middle = (a + b) / 2;
  p.save();
  p.translate(middle);
  if (vertical) p.rotate(-90);
  const double w = fm.horizontalAdvance(text);
  const QRectF box(-w / 2, text_after ? unit : -fm.height() - unit, w, fm.height());
  p.drawText(box, Qt::AlignCenter, text);
  p.restore();
}

// How far from `c`, inside `box`, a line in direction `d` reaches.
double reach_along(QPointF c, QPointF d, const QRectF& box) {
  double t = std::numeric_limits<double>::infinity();
  if (d.x() > 1e-9) t = std::min(t, (box.right() - c.x()) / d.x());
  if (d.x() < -1e-9) t = std::min(t, (box.left() - c.x()) / d.x());
  if (d.y() > 1e-9) t = std::min(t, (box.bottom() - c.y()) / d.y());
  if (d.y() < -1e-9) t = std::min(t, (box.top() - c.y()) / d.y());
  return std::isfinite(t) ? std::max(t, 0.0) : 0;
}

}  // namespace

Section::Section(const Shape& s, FieldStore f, Evaluation e)
    : shape(&s), fields(std::move(f)), evaluation(std::move(e)) {
  rows = detail_rows(evaluation, fields);
}

QString shown(double value) { return QString::number(value, 'g', 5); }
QString full(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString inputs_line(const Section& s) {
  QStringList parts;
  for (const Input& input : s.shape->inputs) {
    parts << QStringLiteral("%1 = %2").arg(qs(dimension_name(input.field)),
                                           mm_text(millimetres(s, input.field)));
  }
  return parts.join(QStringLiteral("，"));
}

QStringList finding_lines(const Section& s) {
  QStringList lines;
  if (!s.evaluation.checks) {
    lines << QStringLiteral("输入不构成实际截面，未作检查。");
  } else if (!s.evaluation.checks->covered) {
    lines << QString::fromUtf8(kJgj149NotCovered);
  } else {
    for (const Finding& f : s.evaluation.checks->findings()) {
      lines << QString::fromStdString(chinese_text(f));
    }
  }
  return lines;
}

QStringList flaw_lines(const Section& s) {
  QStringList lines;
  for (const Flaw& flaw : s.evaluation.flaws) lines << QString::fromStdString(flaw.chinese);
  if (!lines.isEmpty()) lines << qs(kNoRealSectionNote);
  return lines;
}

QStringList note_lines(const Section& s) {
  QStringList lines{QStringLiteral("注：") + qs(kEquivalentRectangleNote)};
  for (const DetailRow& row : s.rows) {
    if (!row.note.empty())
      lines << QStringLiteral("* %1 %2，取 0。").arg(qs(row.symbol), qs(row.note));
  }
  return lines;
}

void paint_drawing(QPainter& p, const QRectF& area, const Section& s) {
  if (!s.evaluation.outcome.millimetres) return;
  const Dimensions& mm = *s.evaluation.outcome.millimetres;
  const SectionGeometry geometry = section_geometry(*s.shape, mm);
  const std::vector<DimensionLine> lines =
      drawn_dimension_lines(*s.shape, in_metres(*s.shape, mm), geometry);
  const std::optional<SectionProperties>& props = s.evaluation.properties;

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(area);
  p.setFont(song(8));
  const QFontMetricsF fm(p.font());
  // Lengths below are in screen pixels; a printer or the PDF has more dots.
  const double unit = std::max(1.0, p.device()->logicalDpiY() / 96.0);

  // What must fit: the outline and, for a real section, its equivalent rectangle.
  QRectF extent;
  if (const Bounds box = bounds_of(geometry); !box.empty) {
    extent = QRectF(box.min_u, box.min_v, box.width(), box.height());
  }
  QRectF rectangle;
  if (props) {
    const double b = metres(row_value(s, Detail::b)), h = metres(row_value(s, Detail::h));
    rectangle = QRectF(props->u - b / 2, props->v - h / 2, b, h);
    extent |= rectangle;
  }
  // Room for the dimension lines on every side: tier by tier, outwards.
  const double gap = 10 * unit, step = fm.height() + 6 * unit;
  double below = 0, above = 0, left = 0, right = 0;
  for (const DimensionLine& d : lines) {
    const double need = gap + d.tier * step + fm.height() + 4 * unit;
    switch (d.side) {
      case DimensionSide::Below:
        below = std::max(below, need);
        break;
      case DimensionSide::Above:
        above = std::max(above, need);
        break;
      case DimensionSide::Left:
        left = std::max(left, need);
        break;
      case DimensionSide::Right:
        right = std::max(right, need);
        break;
      case DimensionSide::Across:
        break;
    }
  }
  const double axis_room = 14 * unit;  // the axes' names
  const QRectF room = area.adjusted(left + axis_room, above + axis_room, -(right + axis_room),
                                    -(below + axis_room));
  // One scale for both directions; a section thin in one of them still shows
  // as a line with its dimensions.
  double scale = std::numeric_limits<double>::infinity();
  if (extent.width() > 0) scale = std::min(scale, room.width() / extent.width());
  if (extent.height() > 0) scale = std::min(scale, room.height() / extent.height());
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  const QPointF centre = room.center();
  // Section metres, v upwards, to the device, y downwards.
  const QTransform t = QTransform::fromTranslate(-extent.center().x(), -extent.center().y()) *
                       QTransform::fromScale(scale, -scale) *
                       QTransform::fromTranslate(centre.x(), centre.y());

  // Every ring a closed path; the holes, inside their outer rings, stay empty.
  QPainterPath body;
  body.setFillRule(Qt::OddEvenFill);
  const auto add_ring = [&](const Ring& ring) {
    QPolygonF corners;
    for (const SectionPoint& c : ring) corners << t.map(QPointF(c.u, c.v));
    body.addPolygon(corners);
    body.closeSubpath();
  };
  for (const Polygon& polygon : geometry.polygons) {
    add_ring(polygon.outer);
    for (const Ring& hole : polygon.holes) add_ring(hole);
  }
  p.fillPath(body, kFill);
  QPen pen(kOutline, 1.5 * unit);
  p.strokePath(body, pen);
  // Dimension lines stand clear of the section and of its equivalent rectangle.
  const QRectF section_box =
      props ? body.boundingRect().united(t.mapRect(rectangle)) : body.boundingRect();

  if (props) {
    const QPointF c = t.map(QPointF(props->u, props->v));
    const QRectF reach = section_box.adjusted(-8 * unit, -8 * unit, 8 * unit, 8 * unit);

    // The centroidal axes X and Y.
    QPen axis(kAxes, 0.8 * unit, Qt::DashDotLine);
    p.setPen(axis);
    p.drawLine(QPointF(reach.left(), c.y()), QPointF(reach.right(), c.y()));
    p.drawLine(QPointF(c.x(), reach.bottom()), QPointF(c.x(), reach.top()));
    p.setPen(kAxes);
    p.drawText(QPointF(reach.right() + 2 * unit, c.y() + fm.ascent() / 2), QStringLiteral("X"));
    p.drawText(
        QPointF(c.x() - fm.horizontalAdvance(QStringLiteral("Y")) / 2, reach.top() - 3 * unit),
        QStringLiteral("Y"));

    // The principal axes 1 and 2, and θ from X to 1, counter-clockwise.
    const double radians = props->theta * std::numbers::pi / 180;
    const QPointF d1(std::cos(radians), -std::sin(radians));
    const QPointF d2(-std::sin(radians), -std::cos(radians));
    QPen principal(kPrincipal, unit);
    p.setPen(principal);
    for (const auto& [d, label] :
         {std::pair(d1, QStringLiteral("1")), std::pair(d2, QStringLiteral("2"))}) {
      const QPointF end = c + d * reach_along(c, d, reach);
      p.drawLine(c - d * reach_along(c, -d, reach), end);
      p.drawText(end + QPointF(3, -3) * unit, label);
    }
    const double r = 26 * unit;
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, static_cast<int>(props->theta * 16));
    const double mid = radians / 2;
    p.drawText(c + QPointF(std::cos(mid), -std::sin(mid)) * (r + 4 * unit) + QPointF(2 * unit, 0),
               QStringLiteral("θ = %1°").arg(QString::number(props->theta, 'f', 2)));

    // The equivalent rectangle, dashed, about the centroid.
    QPen dashed(kRectangle, 1.2 * unit, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    const QRectF eq = t.mapRect(rectangle);
    p.drawRect(eq);
    p.setPen(kRectangle);
    p.drawText(eq.topLeft() + QPointF(3 * unit, fm.ascent() + 2 * unit),
               QStringLiteral("等效矩形 %1×%2")
                   .arg(qs(s.fields.text(Field::b)), qs(s.fields.text(Field::h))));

    // The centroid.
    QPen mark(kOutline, 1.2 * unit);
    p.setPen(mark);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 3.5 * unit, 3.5 * unit);
    p.drawLine(c + QPointF(-6, 0) * unit, c + QPointF(6, 0) * unit);
    p.drawLine(c + QPointF(0, -6) * unit, c + QPointF(0, 6) * unit);
    p.drawText(c + QPointF(-14, 16) * unit, QStringLiteral("C"));
    p.setBrush(Qt::NoBrush);
  }

  QPen dim(kDimension, 0.7 * unit);
  p.setPen(dim);
  for (const DimensionLine& d : lines) {
    const QPointF from = t.map(QPointF(d.from.u, d.from.v));
    const QPointF to = t.map(QPointF(d.to.u, d.to.v));
    const QString text = mm_text(millimetres(s, d.input));
    const double offset = gap + d.tier * step;
    switch (d.side) {
      case DimensionSide::Below: {
        const double y = section_box.bottom() + offset;
        paint_dimension(p, unit, {from.x(), y}, {to.x(), y}, from, to, text, false, true);
        break;
      }
      case DimensionSide::Above: {
        const double y = section_box.top() - offset;
        paint_dimension(p, unit, {from.x(), y}, {to.x(), y}, from, to, text, false, false);
        break;
      }
      case DimensionSide::Left: {
        const double x = section_box.left() - offset;
        paint_dimension(p, unit, {x, from.y()}, {x, to.y()}, from, to, text, true, false);
        break;
      }
      case DimensionSide::Right: {
        const double x = section_box.right() + offset;
        paint_dimension(p, unit, {x, from.y()}, {x, to.y()}, from, to, text, true, true);
        break;
      }
      case DimensionSide::Across: {
        p.drawLine(from, to);
        for (QPointF end : {from, to}) {
          p.drawLine(end + QPointF(-4, 4) * unit, end + QPointF(4, -4) * unit);
        }
        const QPointF middle = (from + to) / 2;
        // Above the line, clear of a centroid mark that may sit on it.
        p.drawText(QPointF(middle.x() - fm.horizontalAdvance(text) / 2,
                           middle.y() - 8 * unit - fm.descent()),
                   text);
        break;
      }
    }
  }
  p.restore();
}

void paint_sheet(QPainter& p, const QRectF& page, const Section& s, const QDate& date) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  const QRectF frame = page.adjusted(16 * mm, 14 * mm, -16 * mm, -14 * mm);
  double y = frame.top();
  p.save();
  p.setPen(Qt::black);

  const auto text_block = [&](const QString& text, const QFont& font, double after) {
    p.setFont(font);
    const QRectF box(frame.left(), y, frame.width(), frame.bottom() - y);
    QRectF used;
    p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    y += used.height() + after * mm;
  };

  p.setFont(song(16, true));
  p.drawText(QRectF(frame.left(), y, frame.width(), 10 * mm), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("异形柱截面计算书"));
  y += 11 * mm;
  p.setFont(song(10));
  const QRectF info(frame.left(), y, frame.width(), 6 * mm);
  p.drawText(info, Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("截面：%1").arg(qs(s.shape->chinese_name)));
  p.drawText(info, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("日期：%1").arg(date.toString(Qt::ISODate)));
  y += 6 * mm;
  text_block(QStringLiteral("输入（mm）：") + inputs_line(s), song(10), 2);

  const QRectF drawing(frame.left(), y, frame.width(), 92 * mm);
  p.save();
  QPen border(QColor(0xa0, 0xa0, 0xa0), 0.3 * mm);
  p.setPen(border);
  p.drawRect(drawing);
  p.restore();
  paint_drawing(p, drawing.adjusted(2 * mm, 2 * mm, -2 * mm, -2 * mm), s);
  y = drawing.bottom() + 3 * mm;

  const QStringList flaws = flaw_lines(s);
  if (!flaws.isEmpty()) {
    p.save();
    p.setPen(QColor(0xb0, 0, 0));
    text_block(flaws.join(QLatin1Char('\n')), song(9), 2);
    p.restore();
  }

  // The properties in two halves side by side: 特性 符号 数值 单位.
  text_block(QStringLiteral("截面特性"), song(11, true), 1);
  p.setFont(song(9));
  const double row_height = 5.2 * mm;
  const std::size_t half = (s.rows.size() + 1) / 2;
  const double column = frame.width() / 2;
  const double widths[] = {0.44, 0.16, 0.28, 0.12};
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const DetailRow& row = s.rows[i];
    const double left = frame.left() + (i < half ? 0 : column);
    const double top = y + static_cast<double>(i < half ? i : i - half) * row_height;
    const QString cells[] = {qs(row.chinese), qs(row.symbol), value_cell(row, shown), qs(row.unit)};
    double x = left;
    for (int k = 0; k < 4; ++k) {
      const QRectF cell(x + 1 * mm, top, widths[k] * column - 2 * mm, row_height);
      p.drawText(cell, Qt::AlignVCenter | (k == 2 ? Qt::AlignRight : Qt::AlignLeft), cells[k]);
      x += widths[k] * column;
    }
    p.save();
    p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0.2 * mm));
    p.drawLine(QPointF(left, top + row_height), QPointF(left + column - 2 * mm, top + row_height));
    p.restore();
  }
  y += static_cast<double>(half) * row_height + 4 * mm;

  text_block(QStringLiteral("JGJ 149 检查（《混凝土异形柱结构技术规程》）"), song(11, true), 1);
  text_block(finding_lines(s).join(QLatin1Char('\n')), song(9), 3);
  text_block(note_lines(s).join(QLatin1Char('\n')), song(9), 0);

  p.setFont(song(8));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRectF(frame.left(), frame.bottom() - 5 * mm, frame.width(), 5 * mm),
             Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Kolbrant 1.0"));
  p.restore();
}

QString write_pdf(const QString& path, const Section& s, const QDate& date) {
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
    writer.setTitle(QStringLiteral("异形柱截面计算书"));
    writer.setCreator(QStringLiteral("Kolbrant"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return QStringLiteral("PDF writer failed to start");
    }
    paint_sheet(painter, QRectF(0, 0, writer.width(), writer.height()), s, date);
    painter.end();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

QString as_tsv(const Section& s) {
  QString out = QStringLiteral("%1\n特性\t符号\t数值\t单位\n").arg(qs(s.shape->chinese_name));
  for (const DetailRow& row : s.rows) {
    out += QStringLiteral("%1\t%2\t%3\t%4\n")
               .arg(qs(row.chinese), qs(row.symbol), value_cell(row, full, false), qs(row.unit));
  }
  out += QStringLiteral("\nJGJ 149\n");
  for (const QString& line : flaw_lines(s) + finding_lines(s) + note_lines(s)) {
    out += line + QLatin1Char('\n');
  }
  return out;
}

QString as_html(const Section& s) {
  QString out = QStringLiteral(
                    "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">"
                    "<tr><th colspan=\"4\">%1</th></tr>"
                    "<tr><th>特性</th><th>符号</th><th>数值</th><th>单位</th></tr>")
                    .arg(qs(s.shape->chinese_name).toHtmlEscaped());
  for (const DetailRow& row : s.rows) {
    out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
               .arg(qs(row.chinese).toHtmlEscaped(), qs(row.symbol).toHtmlEscaped(),
                    value_cell(row, full, false).toHtmlEscaped(), qs(row.unit).toHtmlEscaped());
  }
  out += QStringLiteral("<tr><th colspan=\"4\">JGJ 149</th></tr>");
  for (const QString& line : flaw_lines(s) + finding_lines(s) + note_lines(s)) {
    out += QStringLiteral("<tr><td colspan=\"4\">%1</td></tr>").arg(line.toHtmlEscaped());
  }
  return out + QStringLiteral("</table></body></html>");
}

}  // namespace kolbrant::app
