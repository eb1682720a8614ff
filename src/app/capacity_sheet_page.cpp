#include "app/capacity_sheet_page.h"

#include <cmath>

#include <QFontMetricsF>
#include <QImage>

#include "app/capacity_tab.h"
#include "app/fonts.h"
#include "app/qs.h"
#include "app/quantity_text.h"
#include "procedure/number_text.h"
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
      "为满足。荷载按所给设计值验算：附加偏心距 ea 与二阶效应（GB 50010-2010 第 6.2.3–6.2.5 "
      "条）不另计入，应已含在所给弯矩中。");
}

std::optional<CapacitySheet> capacity_sheet(const QString& title, const ReinforcementPanel& panel,
                                            const CapacityTab& tab) {
  if (!panel.reinforced()) return std::nullopt;
  return CapacitySheet{title, panel.given(), panel.input(), panel.reinforced(), tab.figures()};
}

namespace {

// The loads table's rows, its header's too.
constexpr double kRowMm = 5;
// The pictures' full height, and the least a page with every row keeps:
// below it the rows go on over further pages. The gaps above and under them;
// with every row on the page, the pictures leave the method and the
// conventions the room they have always had, with the rows split exactly the
// room they take.
constexpr double kPicturesMm = 78;
constexpr double kLeastPicturesMm = 70;
// The least they keep to hold a table of a few more loads whole, the method
// set close under them.
constexpr double kLeastCloseMm = 60;
constexpr double kAbovePicturesMm = 3;
constexpr double kUnderPictureGapMm = 3;
constexpr double kUnderPicturesMm = 40;
// The least load rows the capacity page keeps of a table it splits.
constexpr std::size_t kLeastSplitRows = 3;
// The line under a table that continues on the next page.
constexpr double kContinuedNoteMm = 6;
// Text measured at one resolution may set a little taller at another.
constexpr double kSlackMm = 2;

// Paints down from `y` within `frame`, text a block at a time.
struct Column {
  QPainter& p;
  QRectF frame;
  double y;
  double mm = p.device()->logicalDpiY() / 25.4;

  void text(const QString& text, const QFont& font, double after) {
    p.setFont(font);
    const QRectF box(frame.left(), y, frame.width(), frame.bottom() - y);
    QRectF used;
    p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    y += used.height() + after * mm;
  }
};

// The capacity page from its title down to the loads table (its heading
// included); returns where the table starts.
double paint_head(QPainter& p, const QRectF& frame, const CapacitySheet& s, const QDate& date) {
  Column c{p, frame, frame.top()};
  const double mm = c.mm;
  p.setFont(song_latin(16, true));
  p.drawText(QRectF(frame.left(), c.y, frame.width(), 10 * mm), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("配筋与正截面承载力"));
  c.y += 11 * mm;
  p.setFont(song_latin(10));
  const QRectF info(frame.left(), c.y, frame.width(), 6 * mm);
  p.drawText(info, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("截面：%1").arg(s.title));
  p.drawText(info, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("日期：%1").arg(date.toString(Qt::ISODate)));
  c.y += 6 * mm;

  QStringList given;
  for (const GivenInput& g : s.inputs) given << g.label + QStringLiteral("：") + g.text;
  c.text(QStringLiteral("输入　") + given.join(QStringLiteral("；")), song_latin(10), 1.5);
  const QString materials = materials_text(s.input);
  if (!materials.isEmpty()) {
    c.text(QStringLiteral("材料"), song_latin(11, true), 0.5);
    c.text(materials, song_latin(9), 1.5);
  }
  c.text(QStringLiteral("纵筋"), song_latin(11, true), 0.5);
  c.text(bars_text(s.section->section), song_latin(9), 1.5);

  const AxialResults& results = s.section->section.reinforcement.results;
  QStringList lines;
  for (const AxialLine& line : kAxialLines) {
    if (const auto& v = results.*line.member) {
      const QString unit = line.unit == "-"     ? QString()
                           : line.unit == "mm2" ? QStringLiteral(" mm²")
                                                : QStringLiteral(" ") + qs(line.unit);
      lines << QStringLiteral("%1 = %2%3").arg(qs(line.chinese), significant_text(*v, 5), unit);
    }
  }
  if (!lines.isEmpty() || !results.findings.empty()) {
    c.text(QStringLiteral("配筋与轴压"), song_latin(11, true), 0.5);
    if (!lines.isEmpty()) c.text(lines.join(QStringLiteral("；")), song_latin(9), 1);
    for (const AxialFinding& f : results.findings) {
      p.save();
      if (!f.holds) p.setPen(QColor(0xb0, 0, 0));
      c.text(QString::fromStdString(chinese_text(f)), song_latin(9), 0.3);
      p.restore();
    }
    c.y += 1.2 * mm;
  }
  if (s.figures) {
    const CapacityCheck& check = s.figures->check;
    c.text(QStringLiteral("荷载与承载力（Nmax = %1 kN，Nmin = %2 kN）")
               .arg(force_text(check.N_max), force_text(check.N_min)),
           song_latin(11, true), 0.5);
  }
  return c.y;
}

// The method and the conventions at the foot of the capacity page.
struct Block {
  QString text;
  QFont font;
  double after;  // mm
};
std::vector<Block> method_blocks() {
  return {{QStringLiteral("计算方法"), song_latin(11, true), 0.5},
          {method_text(), song_latin(8.5), 1},
          {conventions_text(), song_latin(8.5), 0}};
}
// Their height as `device` sets them `width` wide.
double method_height(QPaintDevice* device, double width) {
  const double mm = device->logicalDpiY() / 25.4;
  double height = 0;
  for (const Block& b : method_blocks()) {
    height += QFontMetricsF(b.font, device)
                  .boundingRect(QRectF(0, 0, width, 1e6),
                                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, b.text)
                  .height() +
              b.after * mm;
  }
  return height;
}

QString continued_heading() { return QStringLiteral("荷载与承载力（续）"); }

// The loads table's header row and the rows of `rows` from `y` down; returns
// where they end. The governing load is bold and marked wherever it falls.
double paint_rows(QPainter& p, const QRectF& frame, double y, const CapacityCheck& c,
                  LoadRows rows) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  const QString heads[] = {QStringLiteral("荷载"),       QStringLiteral("N（kN）"),
                           QStringLiteral("Mx（kN·m）"), QStringLiteral("My（kN·m）"),
                           QStringLiteral("Mu（kN·m）"), QStringLiteral("α（°）"),
                           QStringLiteral("比值"),       QStringLiteral("结论")};
  const double widths[] = {0.08, 0.13, 0.13, 0.13, 0.13, 0.1, 0.1, 0.2};
  const double row_height = kRowMm * mm;
  const auto row = [&](const QString(&cells)[8], bool bold, bool fails) {
    p.save();
    p.setFont(song_latin(9, bold));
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
  for (std::size_t k = rows.begin; k < rows.end; ++k) {
    const LoadVerdict& v = c.loads[k];
    const bool bending = v.kind == VerdictKind::bending;
    QString verdict = v.holds() ? QStringLiteral("满足") : QStringLiteral("不满足");
    if (!bending) verdict += QStringLiteral("（轴向）");
    if (k == c.governing) verdict += QStringLiteral(" ◀ 控制");
    const QString cells[8] = {QString::number(k + 1),
                              qs(write_number(v.load.N)),
                              qs(write_number(v.load.Mx)),
                              qs(write_number(v.load.My)),
                              bending ? force_text(v.capacity.Mu) : QStringLiteral("—"),
                              bending && v.capacity.at
                                  ? QString::number(v.capacity.at->plane.alpha, 'f', 1)
                                  : QStringLiteral("—"),
                              ratio_text(v.ratio),
                              verdict};
    row(cells, k == c.governing, !v.holds());
  }
  return y;
}

void paint_capacity_page(QPainter& p, const QRectF& frame, const CapacitySheet& s,
                         const QDate& date, const CapacityLayout& layout) {
  p.save();
  p.setPen(Qt::black);
  Column c{p, frame, paint_head(p, frame, s, date)};
  const double mm = c.mm;
  if (s.figures) {
    const CapacityCheck& check = s.figures->check;
    if (layout.first.end > layout.first.begin) {
      c.y = paint_rows(p, frame, c.y, check, layout.first);
    }
    if (!layout.further.empty()) {
      // The governing load is named here, with the pictures, wherever its row is.
      const LoadVerdict& g = check.loads[check.governing];
      c.y += 1 * mm;
      c.text(QStringLiteral("荷载 %1 至 %2 见续表。控制荷载：荷载 %3，比值 %4。")
                 .arg(layout.first.end + 1)
                 .arg(check.loads.size())
                 .arg(check.governing + 1)
                 .arg(ratio_text(g.ratio)),
             song_latin(9), 0);
    }
    c.y += kAbovePicturesMm * mm;
    // Both pictures side by side, by the code that paints them on the screen.
    // With the rows split the layout has left them their full height, unless
    // what stands above the table leaves no room for it.
    const double under = layout.further.empty() && !layout.method_close
                             ? kUnderPicturesMm * mm
                             : kUnderPictureGapMm * mm + method_height(p.device(), frame.width());
    const double height = std::min(kPicturesMm * mm, frame.bottom() - c.y - under);
    if (height > 30 * mm) {
      const double half = (frame.width() - 4 * mm) / 2;
      const QRectF left(frame.left(), c.y, half, height);
      const QRectF right(frame.left() + half + 4 * mm, c.y, half, height);
      for (const QRectF& box : {left, right}) {
        p.save();
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.3 * mm));
        p.drawRect(box);
        p.restore();
      }
      paint_contour(p, left.adjusted(1 * mm, 1 * mm, -1 * mm, -1 * mm), *s.figures);
      paint_meridian(p, right.adjusted(1 * mm, 1 * mm, -1 * mm, -1 * mm), *s.figures);
      c.y += height + kUnderPictureGapMm * mm;
    }
  } else {
    c.text(QStringLiteral("荷载：未给出，未验算正截面承载力。"), song_latin(9), 1.5);
  }

  for (const Block& b : method_blocks()) c.text(b.text, b.font, b.after);
  p.restore();  // the program's name is the title block's, under it, as on every page
}

void paint_continued_page(QPainter& p, const QRectF& frame, const CapacitySheet& s, LoadRows rows) {
  p.save();
  p.setPen(Qt::black);
  Column c{p, frame, frame.top()};
  c.text(continued_heading(), song_latin(11, true), 0.5);
  paint_rows(p, frame, c.y, s.figures->check, rows);
  p.restore();
}

}  // namespace

CapacityLayout capacity_layout(const CapacitySheet& s) {
  CapacityLayout layout;
  if (!s.figures) return layout;
  const std::size_t count = s.figures->check.loads.size();
  // Measured by the painting code itself, on an image of the PDF's
  // resolution that keeps nothing it is given.
  QImage device(1, 1, QImage::Format_RGB32);
  const int dots_per_metre = qRound(300 / 0.0254);
  device.setDotsPerMeterX(dots_per_metre);
  device.setDotsPerMeterY(dots_per_metre);
  QPainter p(&device);
  const double mm = device.logicalDpiY() / 25.4;
  const QSizeF size = further_page_mm();
  const QRectF frame(0, 0, size.width() * mm, size.height() * mm);

  // Every row on the capacity page while the pictures keep their least
  // height; else as many rows as leave them their full height and the method
  // its room.
  const double top = paint_head(p, frame, s, QDate());
  const double room =
      frame.bottom() - top - (kAbovePicturesMm + kLeastPicturesMm + kUnderPicturesMm) * mm;
  const auto rows_in = [&](double height) {
    return static_cast<std::size_t>(std::max(0.0, std::floor(height / (kRowMm * mm))));
  };
  if (rows_in(room) >= count + 1) {
    layout.first = {0, count};
    return layout;
  }
  // Or every row with the method close under the pictures: a table of five
  // to ten loads kept whole rather than split over two pages.
  const double method = method_height(&device, frame.width());
  const double close_room = frame.bottom() - top - method -
                            (kAbovePicturesMm + kLeastCloseMm + kUnderPictureGapMm + kSlackMm) * mm;
  if (rows_in(close_room) >= count + 1) {
    layout.first = {0, count};
    layout.method_close = true;
    return layout;
  }
  const double split_room =
      frame.bottom() - top - method -
      (kContinuedNoteMm + kAbovePicturesMm + kPicturesMm + kUnderPictureGapMm + kSlackMm) * mm;
  // The header row takes a row of what is left; fewer rows than a few, and
  // the whole table goes on the next page rather than leave a stub.
  const std::size_t first = std::min(count, rows_in(split_room));
  layout.first = {0, first > kLeastSplitRows ? first - 1 : 0};

  Column heading{p, frame, frame.top()};
  heading.text(continued_heading(), song_latin(11, true), 0.5);
  const std::size_t per_page =
      std::max<std::size_t>(2, rows_in(frame.bottom() - heading.y - kSlackMm * mm)) - 1;
  for (std::size_t k = layout.first.end; k < count; k += per_page) {
    layout.further.push_back({k, std::min(count, k + per_page)});
  }
  return layout;
}

std::vector<SheetPage> capacity_sheet_pages(const CapacitySheet& sheet, const QDate& date) {
  const CapacityLayout layout = capacity_layout(sheet);
  std::vector<SheetPage> pages;
  pages.push_back([sheet, date, layout](QPainter& p, const QRectF& frame, const Section&) {
    paint_capacity_page(p, frame, sheet, date, layout);
  });
  for (const LoadRows& rows : layout.further) {
    pages.push_back([sheet, rows](QPainter& p, const QRectF& frame, const Section&) {
      paint_continued_page(p, frame, sheet, rows);
    });
  }
  return pages;
}

}  // namespace kolbrant::app
