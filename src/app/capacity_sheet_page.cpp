#include "app/capacity_sheet_page.h"

#include <cmath>

#include <QFontMetricsF>

#include "app/capacity_tab.h"
#include "app/fonts.h"
#include "app/qs.h"
#include "rc/materials.h"

namespace kolbrant::app {

namespace {

QString value(double v, int digits = 4) { return QString::number(v, 'g', digits); }

QString ratio_text(double r) {
  return std::isfinite(r) ? QString::number(r, 'f', 3) : QStringLiteral("∞");
}

QString materials_text(const ReinforcementInput& in) {
  QStringList lines;
  if (in.concrete) {
    const ConcreteGrade& g = *in.concrete;
    const ConcreteLaw law = concrete_law(g);
    lines << QStringLiteral(
                 "混凝土 %1：fc = %2 MPa，ft = %3 MPa，Ec = %4 MPa（GB 50010-2010 表 4.1.4-1、"
                 "4.1.4-2、4.1.5）；n = %5，ε0 = %6，εcu = %7（第 6.2.1 条）")
                 .arg(qs(g.name), value(g.fc), value(g.ft), value(g.Ec, 6), value(law.n, 4),
                      value(law.eps0, 4), value(law.eps_cu, 4));
  }
  if (in.steel) {
    const SteelGrade& g = *in.steel;
    lines << QStringLiteral(
                 "钢筋 %1：fy = %2 MPa，fy′ = %3 MPa，Es = %4 MPa（GB 50010-2010 表 4.2.3-1、"
                 "4.2.5），极限拉应变 0.01（第 6.2.1 条）")
                 .arg(qs(g.name), value(g.fy), value(g.fy_c), value(g.Es, 6));
  }
  return lines.join(QLatin1Char('\n'));
}

QString bars_text(const ReinforcedSection& r) {
  const std::vector<Bar>& bars = r.geometry.bars;
  if (bars.empty()) {
    return r.reinforcement.refused
               ? QString::fromStdString(chinese_text(*r.reinforcement.refused, "纵筋"))
               : QStringLiteral("无纵筋（素混凝土）");
  }
  const SectionPoint origin = drawing_origin(r.geometry);
  QStringList places;
  for (const Bar& b : bars) {
    places << QStringLiteral("(%1, %2)")
                  .arg(value((b.centre.u - origin.u) * 1000, 6),
                       value((b.centre.v - origin.v) * 1000, 6));
  }
  double d0 = bars.front().diameter;
  bool one = true;
  for (const Bar& b : bars) one = one && b.diameter == d0;
  const QString diameters =
      one ? QStringLiteral("直径 %1 mm").arg(value(d0 * 1000)) : QStringLiteral("直径各异");
  return QStringLiteral("%1 根，%2；中心 (u, v)，mm，自截面外框左下角：%3")
      .arg(bars.size())
      .arg(diameters, places.join(QStringLiteral(" ")));
}

}  // namespace

QString method_text() {
  return QStringLiteral(
      "按 GB 50010-2010 第 6.2.1 条的一般方法：平截面假定，不计混凝土抗拉；混凝土受压应力 σc = "
      "fc·[1 − (1 − εc/ε0)ⁿ]（εc ≤ ε0），ε0 至 εcu 间为 fc；钢筋应力 σs = Es·εs，受压不超过 "
      "fy′、受拉不超过 fy，极限拉应变 0.01。钢筋占去其所在处的混凝土：每根钢筋的应力先减去该处"
      "混凝土的应力，再乘以钢筋面积；对每一荷载在其 N 下转动中和轴，直至承载力弯矩与荷载弯矩同向，"
      "比值为 |M|/Mu。");
}

QString conventions_text() {
  return QStringLiteral(
      "约定：受压为正；N 以 kN、弯矩以 kN·m 计，对毛截面形心取矩；u 向右、v 向上（如图）。"
      "Mx = ∫σ·(v − vc)·dA，正值使上缘受压；My = ∫σ·(u − uc)·dA，正值使右侧受压。"
      "弯矩方向为向量 (My, Mx) 自 u 轴逆时针的角度；α 为中和轴法线自 u 轴逆时针的角度，"
      "指向受压一侧。无弯矩或 N 超出纯压、纯拉承载力的荷载按 N/Nmax 或 N/Nmin 计；比值 ≤ 1 "
      "为满足。");
}

std::optional<CapacitySheet> capacity_sheet(const QString& title, const ReinforcementPanel& panel,
                                            const CapacityTab& tab) {
  if (!panel.reinforced()) return std::nullopt;
  return CapacitySheet{title, panel.given(), panel.input(), panel.reinforced(), tab.figures()};
}

void paint_capacity_page(QPainter& p, const QRectF& page, const CapacitySheet& s,
                         const QDate& date) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  paint_capacity_page_in(p, page.adjusted(16 * mm, 14 * mm, -16 * mm, -14 * mm), s, date);
}

void paint_capacity_page_in(QPainter& p, const QRectF& frame, const CapacitySheet& s,
                            const QDate& date) {
  const double mm = p.device()->logicalDpiY() / 25.4;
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

  p.setFont(song_latin(16, true));
  p.drawText(QRectF(frame.left(), y, frame.width(), 10 * mm), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("配筋与正截面承载力"));
  y += 11 * mm;
  p.setFont(song_latin(10));
  const QRectF info(frame.left(), y, frame.width(), 6 * mm);
  p.drawText(info, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("截面：%1").arg(s.title));
  p.drawText(info, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("日期：%1").arg(date.toString(Qt::ISODate)));
  y += 6 * mm;

  QStringList given;
  for (const GivenInput& g : s.inputs) given << g.label + QStringLiteral("：") + g.text;
  text_block(QStringLiteral("输入　") + given.join(QStringLiteral("；")), song_latin(10), 1.5);
  const QString materials = materials_text(s.input);
  if (!materials.isEmpty()) {
    text_block(QStringLiteral("材料"), song_latin(11, true), 0.5);
    text_block(materials, song_latin(9), 1.5);
  }
  text_block(QStringLiteral("纵筋"), song_latin(11, true), 0.5);
  text_block(bars_text(s.section->section), song_latin(9), 1.5);

  const AxialResults& results = s.section->section.reinforcement.results;
  QStringList lines;
  for (const AxialLine& line : kAxialLines) {
    if (const auto& v = results.*line.member) {
      const QString unit = line.unit == "-"     ? QString()
                           : line.unit == "mm2" ? QStringLiteral(" mm²")
                                                : QStringLiteral(" ") + qs(line.unit);
      lines << QStringLiteral("%1 = %2%3").arg(qs(line.chinese), value(*v, 5), unit);
    }
  }
  if (!lines.isEmpty() || !results.findings.empty()) {
    text_block(QStringLiteral("配筋与轴压"), song_latin(11, true), 0.5);
    if (!lines.isEmpty()) text_block(lines.join(QStringLiteral("；")), song_latin(9), 1);
    for (const AxialFinding& f : results.findings) {
      p.save();
      if (!f.holds) p.setPen(QColor(0xb0, 0, 0));
      text_block(QString::fromStdString(chinese_text(f)), song_latin(9), 0.3);
      p.restore();
    }
    y += 1.2 * mm;
  }

  if (s.figures) {
    const CapacityCheck& c = s.figures->check;
    text_block(QStringLiteral("荷载与承载力（Nmax = %1 kN，Nmin = %2 kN）")
                   .arg(value(c.N_max, 5), value(c.N_min, 5)),
               song_latin(11, true), 0.5);
    p.setFont(song_latin(9));
    const QString heads[] = {QStringLiteral("荷载"),       QStringLiteral("N（kN）"),
                             QStringLiteral("Mx（kN·m）"), QStringLiteral("My（kN·m）"),
                             QStringLiteral("Mu（kN·m）"), QStringLiteral("α（°）"),
                             QStringLiteral("比值"),       QStringLiteral("结论")};
    const double widths[] = {0.08, 0.13, 0.13, 0.13, 0.13, 0.1, 0.1, 0.2};
    const double row_height = 5 * mm;
    const auto row = [&](const QString(&cells)[8], bool bold, bool fails) {
      p.save();
      QFont f = song_latin(9, bold);
      p.setFont(f);
      if (fails) p.setPen(QColor(0xb0, 0, 0));
      double x = frame.left();
      for (int k = 0; k < 8; ++k) {
        const QRectF cell(x + 1 * mm, y, widths[k] * frame.width() - 2 * mm, row_height);
        p.drawText(cell, Qt::AlignVCenter | (k == 7 ? Qt::AlignLeft : Qt::AlignRight), cells[k]);
        x += widths[k] * frame.width();
      }
      p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0.2 * mm));
      p.drawLine(QPointF(frame.left(), y + row_height), QPointF(frame.right(), y + row_height));
      p.restore();
      y += row_height;
    };
    row(heads, true, false);
    for (std::size_t k = 0; k < c.loads.size(); ++k) {
      const LoadVerdict& v = c.loads[k];
      const bool bending = v.kind == VerdictKind::bending;
      QString verdict = v.holds() ? QStringLiteral("满足") : QStringLiteral("不满足");
      if (!bending) verdict += QStringLiteral("（轴向）");
      if (k == c.governing) verdict += QStringLiteral(" ◀ 控制");
      const QString cells[8] = {QString::number(k + 1),
                                value(v.load.N, 5),
                                value(v.load.Mx, 5),
                                value(v.load.My, 5),
                                bending ? value(v.capacity.Mu, 5) : QStringLiteral("—"),
                                bending && v.capacity.at
                                    ? QString::number(v.capacity.at->plane.alpha, 'f', 1)
                                    : QStringLiteral("—"),
                                ratio_text(v.ratio),
                                verdict};
      row(cells, k == c.governing, !v.holds());
    }
    y += 3 * mm;
    // Both pictures side by side, by the code that paints them on the screen.
    const double height = std::min(78 * mm, frame.bottom() - y - 40 * mm);
    if (height > 30 * mm) {
      const double half = (frame.width() - 4 * mm) / 2;
      const QRectF left(frame.left(), y, half, height);
      const QRectF right(frame.left() + half + 4 * mm, y, half, height);
      for (const QRectF& box : {left, right}) {
        p.save();
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.3 * mm));
        p.drawRect(box);
        p.restore();
      }
      paint_contour(p, left.adjusted(1 * mm, 1 * mm, -1 * mm, -1 * mm), *s.figures);
      paint_meridian(p, right.adjusted(1 * mm, 1 * mm, -1 * mm, -1 * mm), *s.figures);
      y += height + 3 * mm;
    }
  } else {
    text_block(QStringLiteral("荷载：未给出，未验算正截面承载力。"), song_latin(9), 1.5);
  }

  text_block(QStringLiteral("计算方法"), song_latin(11, true), 0.5);
  text_block(method_text(), song_latin(8.5), 1);
  text_block(conventions_text(), song_latin(8.5), 0);
  p.restore();  // the program's name is the title block's, under it, as on every page
}

}  // namespace kolbrant::app
