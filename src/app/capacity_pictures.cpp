#include "app/capacity_pictures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include <QFontMetricsF>
#include <QPainterPath>

#include "app/fonts.h"

namespace kolbrant::app {

namespace {

const QColor kCurve(0x1f, 0x3a, 0x5a);
const QColor kFill(0xdd, 0xe8, 0xf3);
const QColor kAxes(0x70, 0x70, 0x70);
const QColor kGrid(0xe4, 0xe4, 0xe4);
const QColor kLoad(0x20, 0x70, 0x20);
const QColor kGoverning(0xc0, 0x20, 0x20);

// The box around points; QRectF's own union drops a box of no size.
struct Extent {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the origin is always shown
  void add(QPointF p) {
    x0 = std::min(x0, p.x());
    x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y());
    y1 = std::max(y1, p.y());
  }
  QRectF rect() const { return QRectF(QPointF(x0, y0), QPointF(x1, y1)); }
};

// A step of 1, 2 or 5 times a power of ten giving about `count` steps over `span`.
double nice_step(double span, int count) {
  if (!(span > 0)) return 1;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The frame both pictures share: a box of values mapped into `area` less
// room for the tick labels, at one scale for both directions or at two.
struct Frame {
  QRectF values;  // x to the right, y upwards
  QRectF plot;    // on the device
  QTransform t;
  double unit;
};

// `room` (device units) is kept free inside the frame around the values, for
// the loads' marks and numbers.
Frame frame(QPainter& p, const QRectF& area, QRectF values, bool one_scale, double room) {
  const double unit = std::max(1.0, p.device()->logicalDpiY() / 96.0);
  const QFontMetricsF fm(p.font());
  // Room for the title above, the tick labels left and below.
  const QRectF plot =
      area.adjusted(fm.horizontalAdvance(QStringLiteral("-00000")) + 6 * unit,
                    fm.height() * 2 + 4 * unit, -12 * unit, -(fm.height() * 2 + 6 * unit));
  if (values.width() <= 0) values.adjust(-1, 0, 1, 0);
  if (values.height() <= 0) values.adjust(0, -1, 0, 1);
  values = values.adjusted(-values.width() * 0.06, -values.height() * 0.06, values.width() * 0.06,
                           values.height() * 0.06);
  const QRectF inner = plot.adjusted(room, room, -room, -room);
  double sx = inner.width() / values.width(), sy = inner.height() / values.height();
  if (one_scale) sx = sy = std::min(sx, sy);
  const QPointF centre = plot.center();
  const QTransform t = QTransform::fromTranslate(-values.center().x(), -values.center().y()) *
                       QTransform::fromScale(sx, -sy) *
                       QTransform::fromTranslate(centre.x(), centre.y());
  // The values the plot really shows, at one scale wider than asked.
  const QRectF shown = t.inverted().mapRect(plot);
  return {shown, plot, t, unit};
}

// The grid, the axes through zero where zero is shown, the tick labels and
// the axes' names.
void paint_axes(QPainter& p, const Frame& f, const QString& x_name, const QString& y_name,
                const QString& title) {
  const QFontMetricsF fm(p.font());
  p.save();
  p.setPen(QPen(kGrid, 0.6 * f.unit));
  const double sx = nice_step(f.values.width(), 6), sy = nice_step(f.values.height(), 6);
  p.setPen(QPen(kGrid, 0.6 * f.unit));
  for (double x = std::ceil(f.values.left() / sx) * sx; x <= f.values.right(); x += sx) {
    const double dx = f.t.map(QPointF(x, 0)).x();
    p.setPen(QPen(kGrid, 0.6 * f.unit));
    p.drawLine(QPointF(dx, f.plot.top()), QPointF(dx, f.plot.bottom()));
    p.setPen(kAxes);
    const QString label = plot_number(std::abs(x) < sx / 1e6 ? 0 : x);
    p.drawText(QRectF(dx - 40 * f.unit, f.plot.bottom() + 2 * f.unit, 80 * f.unit, fm.height()),
               Qt::AlignHCenter | Qt::AlignTop, label);
  }
  for (double y = std::ceil(f.values.top() / sy) * sy; y <= f.values.bottom(); y += sy) {
    const double dy = f.t.map(QPointF(0, y)).y();
    p.setPen(QPen(kGrid, 0.6 * f.unit));
    p.drawLine(QPointF(f.plot.left(), dy), QPointF(f.plot.right(), dy));
    p.setPen(kAxes);
    const QString label = plot_number(std::abs(y) < sy / 1e6 ? 0 : y);
    p.drawText(QRectF(f.plot.left() - 84 * f.unit, dy - fm.height() / 2, 80 * f.unit, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, label);
  }
  p.setPen(QPen(kAxes, 0.9 * f.unit));
  p.setBrush(Qt::NoBrush);
  p.drawRect(f.plot);
  if (f.values.left() < 0 && f.values.right() > 0) {
    const double dx = f.t.map(QPointF(0, 0)).x();
    p.drawLine(QPointF(dx, f.plot.top()), QPointF(dx, f.plot.bottom()));
  }
  if (f.values.top() < 0 && f.values.bottom() > 0) {
    const double dy = f.t.map(QPointF(0, 0)).y();
    p.drawLine(QPointF(f.plot.left(), dy), QPointF(f.plot.right(), dy));
  }
  p.setPen(Qt::black);
  p.drawText(QRectF(f.plot.left(), f.plot.bottom() + fm.height() + 3 * f.unit, f.plot.width(),
                    fm.height()),
             Qt::AlignRight | Qt::AlignTop, x_name);
  p.drawText(
      QRectF(f.plot.left(), f.plot.top() - fm.height() - 2 * f.unit, f.plot.width(), fm.height()),
      Qt::AlignLeft | Qt::AlignBottom, y_name);
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(QRectF(f.plot.left(), f.plot.top() - 2 * fm.height() - 4 * f.unit, f.plot.width(),
                    fm.height()),
             Qt::AlignHCenter | Qt::AlignBottom, title);
  p.restore();
}

double mark_radius(const Frame& f, bool governing) { return (governing ? 4.5 : 3.5) * f.unit; }

// The room a load's mark and number take beside its point.
double mark_room(QPainter& p, const Frame& f, std::size_t loads) {
  const QFontMetricsF fm(p.font());
  return mark_radius(f, true) + 2 * f.unit +
         std::max(fm.height(), fm.horizontalAdvance(QString::number(loads))) + 2 * f.unit;
}

// The loads' marks, then each number beside its mark where it covers no
// other mark and no number written before it, inside the frame: upper right
// first, then lower right, upper left, lower left. A number with no such
// place is left out (the table lists every load), the governing load's last
// of all: it is placed first when it would be.
void paint_marks(QPainter& p, const Frame& f, std::vector<PlotMark>& marks) {
  const QFontMetricsF fm(p.font());
  const double g = 2 * f.unit;
  std::vector<QRectF> circles;
  for (const PlotMark& m : marks) {
    const double r = mark_radius(f, m.kind == PlotMark::GoverningLoad);
    circles.push_back(QRectF(m.at - QPointF(r, r), QSizeF(2 * r, 2 * r)));
  }
  const auto place = [&](bool governing_first) {
    std::vector<std::size_t> order(marks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (governing_first) {
      // not ranges::stable_partition: clang with this standard library refuses it
      std::stable_partition(order.begin(), order.end(), [&](std::size_t k) {
        return marks[k].kind == PlotMark::GoverningLoad;
      });
    }
    std::vector<QRectF> taken = circles;
    std::vector<std::optional<QRectF>> boxes(marks.size());
    for (std::size_t k : order) {
      const PlotMark& m = marks[k];
      const double r = mark_radius(f, m.kind == PlotMark::GoverningLoad);
      const QSizeF size(fm.horizontalAdvance(QString::number(m.load + 1)), fm.height());
      const QPointF corners[] = {m.at + QPointF(r + g, -r - size.height()),
                                 m.at + QPointF(r + g, r),
                                 m.at + QPointF(-r - g - size.width(), -r - size.height()),
                                 m.at + QPointF(-r - g - size.width(), r)};
      for (const QPointF& corner : corners) {
        const QRectF candidate(corner, size);
        const bool free =
            f.plot.contains(candidate) && std::ranges::none_of(taken, [&](const QRectF& t) {
              return t.intersects(candidate) && !t.contains(m.at);
            });
        if (free) {
          boxes[k] = candidate;
          taken.push_back(candidate);
          break;
        }
      }
    }
    return boxes;
  };
  std::vector<std::optional<QRectF>> boxes = place(false);
  for (std::size_t k = 0; k < marks.size(); ++k) {
    if (marks[k].kind == PlotMark::GoverningLoad && !boxes[k]) boxes = place(true);
  }
  for (std::size_t k = 0; k < marks.size(); ++k) {
    PlotMark& m = marks[k];
    const bool governing = m.kind == PlotMark::GoverningLoad;
    const double r = mark_radius(f, governing);
    p.setPen(QPen(governing ? kGoverning : kLoad, 1.4 * f.unit));
    p.setBrush(governing ? QBrush(kGoverning) : QBrush(Qt::white));
    p.drawEllipse(m.at, r, r);
    m.label = boxes[k].value_or(QRectF());
    if (boxes[k]) p.drawText(m.label, Qt::AlignCenter, QString::number(m.load + 1));
  }
}

QString load_text(const CapacityCheck& check, std::size_t k) {
  const LoadVerdict& v = check.loads[k];
  return QStringLiteral("荷载 %1%2：N = %3 kN，Mx = %4 kN·m，My = %5 kN·m，比值 %6")
      .arg(k + 1)
      .arg(k == check.governing ? QStringLiteral("（控制）") : QString())
      .arg(plot_number(v.load.N), plot_number(v.load.Mx), plot_number(v.load.My),
           std::isfinite(v.ratio) ? QString::number(v.ratio, 'f', 3) : QStringLiteral("∞"));
}

// Why a contour has no curve, on white where it covers no load's mark or
// number: at the top of the frame, else at its foot, else in its middle.
// Across the middle it lay on a grid line and beside the marks.
void paint_note(QPainter& p, const Frame& fr, const std::vector<PlotMark>& loads) {
  const QString note = QStringLiteral("N 不在纯拉与纯压承载力之间：此处无承载力曲线");
  const QRectF room = fr.plot.adjusted(3 * fr.unit, 2 * fr.unit, -3 * fr.unit, -2 * fr.unit);
  const auto clear = [&](const QRectF& at) {
    return std::ranges::none_of(loads, [&](const PlotMark& m) {
      const double r = mark_radius(fr, true);
      return at.intersects(m.label) || at.intersects(QRectF(m.at, m.at).adjusted(-r, -r, r, r));
    });
  };
  QRectF at;
  for (const Qt::Alignment where : {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter}) {
    at = p.boundingRect(room, Qt::AlignHCenter | where | Qt::TextWordWrap, note);
    if (clear(at)) break;
  }
  if (!clear(at))
    at = p.boundingRect(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
  p.fillRect(at.adjusted(-fr.unit, 0, fr.unit, 0), Qt::white);
  p.setPen(kAxes);
  p.drawText(at, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
}

}  // namespace

Plot paint_contour(QPainter& p, const QRectF& area, const CapacityFigures& f) {
  Plot plot;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(song_latin(8));
  const CapacityPictures& pic = f.pictures;
  QPolygonF contour;  // values: (My, Mx)
  for (const ContourPoint& c : pic.contour) {
    if (c.status == SearchStatus::converged)
      contour << QPointF(c.point.forces.My, c.point.forces.Mx);
  }
  Extent values;
  for (const QPointF& c : contour) values.add(c);
  for (const LoadVerdict& v : f.check.loads) values.add(QPointF(v.load.My, v.load.Mx));
  const Frame probe = frame(p, area, values.rect(), true, 0);
  const Frame fr = frame(p, area, values.rect(), true, mark_room(p, probe, f.check.loads.size()));
  plot.to_device = fr.t;
  plot.frame = fr.plot;
  paint_axes(p, fr, QStringLiteral("My（kN·m）"), QStringLiteral("Mx（kN·m）"),
             QStringLiteral("N = %1 kN 处的 Mx–My 承载力曲线").arg(plot_number(pic.N)));
  p.setClipRect(fr.plot.adjusted(-1, -1, 1, 1));
  if (contour.size() >= 3) {
    QPainterPath path;
    path.addPolygon(fr.t.map(contour));
    path.closeSubpath();
    p.fillPath(path, kFill);
    p.strokePath(path, QPen(kCurve, 1.4 * fr.unit));
    for (std::size_t i = 0; i < pic.contour.size(); ++i) {
      const ContourPoint& c = pic.contour[i];
      if (c.status != SearchStatus::converged) continue;
      plot.marks.push_back({PlotMark::Curve,
                            fr.t.map(QPointF(c.point.forces.My, c.point.forces.Mx)),
                            QStringLiteral("Mx = %1 kN·m，My = %2 kN·m（中和轴方向 α = %3°）")
                                .arg(plot_number(c.point.forces.Mx), plot_number(c.point.forces.My),
                                     QString::number(c.point.plane.alpha, 'f', 1))});
    }
  }
  // The governing load's ray to the contour: Mu along its moment.
  if (!f.check.loads.empty()) {
    const LoadVerdict& g = f.check.loads[f.check.governing];
    if (g.kind == VerdictKind::bending && g.capacity.at) {
      const QPointF end(g.capacity.at->forces.My, g.capacity.at->forces.Mx);
      p.setPen(QPen(kGoverning, 0.9 * fr.unit, Qt::DashLine));
      p.drawLine(fr.t.map(QPointF(0, 0)), fr.t.map(end));
    }
  }
  std::vector<PlotMark> loads;
  for (std::size_t k = 0; k < f.check.loads.size(); ++k) {
    const Load& l = f.check.loads[k].load;
    const bool governing = k == f.check.governing;
    loads.push_back({governing ? PlotMark::GoverningLoad : PlotMark::Load,
                     fr.t.map(QPointF(l.My, l.Mx)), load_text(f.check, k), static_cast<int>(k)});
  }
  paint_marks(p, fr, loads);
  if (contour.size() < 3) paint_note(p, fr, loads);
  plot.marks.insert(plot.marks.end(), loads.begin(), loads.end());
  p.restore();
  return plot;
}

QString plot_number(double v) {
  return std::abs(v) >= 1000 ? QString::number(v, 'f', 0) : QString::number(v, 'g', 4);
}

Plot paint_meridian(QPainter& p, const QRectF& area, const CapacityFigures& f) {
  Plot plot;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(song_latin(8));
  const CapacityPictures& pic = f.pictures;
  QPolygonF curve;  // values: (Mu, N)
  for (std::size_t j = 0; j < pic.meridian.size() && j < pic.meridian_N.size(); ++j) {
    if (pic.meridian[j].status == SearchStatus::converged)
      curve << QPointF(pic.meridian[j].Mu, pic.meridian_N[j]);
  }
  Extent values;
  for (const QPointF& c : curve) values.add(c);
  QPointF governing_at;
  if (!f.check.loads.empty()) {
    const Load& g = f.check.loads[f.check.governing].load;
    governing_at = QPointF(std::hypot(g.Mx, g.My), g.N);
    values.add(governing_at);
  }
  const Frame probe = frame(p, area, values.rect(), false, 0);
  const Frame fr = frame(p, area, values.rect(), false, mark_room(p, probe, 1));
  plot.to_device = fr.t;
  plot.frame = fr.plot;
  paint_axes(
      p, fr, QStringLiteral("Mu（kN·m）"), QStringLiteral("N（kN）"),
      QStringLiteral("弯矩方向 %1° 的 N–M 承载力曲线").arg(QString::number(pic.beta, 'f', 1)));
  p.setClipRect(fr.plot.adjusted(-1, -1, 1, 1));
  if (curve.size() >= 2) {
    QPainterPath path;
    path.addPolygon(fr.t.map(curve));
    p.strokePath(path, QPen(kCurve, 1.4 * fr.unit));
    for (const QPointF& c : curve) {
      plot.marks.push_back(
          {PlotMark::Curve, fr.t.map(c),
           QStringLiteral("N = %1 kN，Mu = %2 kN·m").arg(plot_number(c.y()), plot_number(c.x()))});
    }
  }
  if (!f.check.loads.empty()) {
    std::vector<PlotMark> loads = {{PlotMark::GoverningLoad, fr.t.map(governing_at),
                                    load_text(f.check, f.check.governing),
                                    static_cast<int>(f.check.governing)}};
    paint_marks(p, fr, loads);
    plot.marks.push_back(loads.front());
  }
  p.restore();
  return plot;
}

}  // namespace kolbrant::app
