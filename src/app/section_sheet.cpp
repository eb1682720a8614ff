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
#include <QSettings>
#include <QTransform>

#include "app/fonts.h"
#include "app/qs.h"
#include "app/quantity_text.h"
#include "app/section_painter.h"
#include "drawing/section_drawing.h"
#include "procedure/number_text.h"

namespace kolbrant::app {

namespace {

// An input in millimetres as people write it: "100000", "0.5", never "1e+05".
QString mm_text(double v) { return QString::number(v, 'g', 15); }

// The plain number, so that a spreadsheet reads a copy as one; the mark of
// a note goes after the unit (unit_cell).
QString value_cell(const DetailRow& row, QString (*format)(double)) {
  if (row.value) return format(*row.value);
  if (!row.text.empty()) return QString::fromStdString(row.text);
  return QStringLiteral("—");
}

// Findings that do not hold, as the details window shows them.
const QColor kFailsColour(0xb0, 0x00, 0x00);

}  // namespace

QString shown(double value) { return significant_text(value, 5); }
QString full(double value) { return QString::fromStdString(write_number(value)); }

QString inputs_line(const Section& s) {
  QStringList parts;
  for (const EvaluatedSection::Input& input : s.inputs) {
    parts << QStringLiteral("%1 = %2").arg(qs(input.name), mm_text(input.millimetres));
  }
  return parts.join(QStringLiteral("，"));
}

QStringList finding_lines(const Section& s) {
  QStringList lines;
  for (const EvaluatedSection::FindingLine& f : s.findings) lines << qs(f.text);
  return lines;
}

QStringList flaw_lines(const Section& s) {
  QStringList lines;
  for (const std::string& flaw : s.flaws) lines << qs(flaw);
  if (!lines.isEmpty()) lines << qs(kNoRealSectionNote);
  return lines;
}

QStringList note_lines(const Section& s) {
  QStringList lines{QStringLiteral("注：") + qs(kEquivalentRectangleNote)};
  for (const DetailRow& row : s.rows) {
    if (!row.note.empty())
      lines << QStringLiteral("* %1：%2，取 0°。").arg(qs(row.symbol), qs(row.note));
  }
  return lines;
}

void paint_drawing(QPainter& p, const QRectF& area, const Section& s) { paint_section(p, area, s); }

QString unit_cell(const DetailRow& row) {
  if (!row.value) return {};
  // "0 °" then the mark, never "0 * °": the number and its unit stay together.
  if (row.note.empty()) return qs(row.unit);
  return row.unit.empty() ? QStringLiteral("*") : qs(row.unit) + QStringLiteral(" *");
}

QString sheet_project() {
  return QSettings(QStringLiteral("Kolbrant"), QStringLiteral("Kolbrant"))
      .value(QStringLiteral("sheet/project"))
      .toString();
}

void set_sheet_project(const QString& project) {
  QSettings(QStringLiteral("Kolbrant"), QStringLiteral("Kolbrant"))
      .setValue(QStringLiteral("sheet/project"), project);
}

namespace {

constexpr double kSideMarginMm = 16;
constexpr double kTopMarginMm = 14;

// The page within its margins.
QRectF frame_of(const QPaintDevice& device, const QRectF& page) {
  const double mm = device.logicalDpiY() / 25.4;
  return page.adjusted(kSideMarginMm * mm, kTopMarginMm * mm, -kSideMarginMm * mm,
                       -kTopMarginMm * mm);
}

// The title block's height, at the foot of every page, and the gap above it.
constexpr double kTitleBlockMm = 16;
constexpr double kAboveTitleBlockMm = 4;

// Text in a cell, shrunk to its width rather than running into the next one.
void cell_text(QPainter& p, const QRectF& cell, const QString& text, Qt::Alignment align) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  const QRectF inner = cell.adjusted(1.5 * mm, 0, -1.5 * mm, 0);
  QFont font = p.font();
  while (QFontMetricsF(font, p.device()).horizontalAdvance(text) > inner.width() &&
         font.pointSizeF() > 5) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  p.save();
  p.setFont(font);
  p.drawText(inner, Qt::AlignVCenter | align,
             QFontMetricsF(font, p.device()).elidedText(text, Qt::ElideRight, inner.width()));
  p.restore();
}

// The title block under `frame`: two rows of named cells, what is not known blank.
void paint_title_block(QPainter& p, const QRectF& frame, const Sheet& sheet, int index) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  const QRectF block(frame.left(), frame.bottom() - kTitleBlockMm * mm, frame.width(),
                     kTitleBlockMm * mm);
  struct Cell {
    double width;  // of the frame
    QString text;
    bool name;  // a field's name, not its value
  };
  const QString date = sheet.date.isValid() ? sheet.date.toString(Qt::ISODate) : QString();
  const std::vector<Cell> rows[] = {
      {{0.11, QStringLiteral("工程名称"), true},
       {0.39, sheet.project, false},
       {0.11, QStringLiteral("构件编号"), true},
       {0.17, qs(sheet.section.id), false},
       {0.07, QStringLiteral("日期"), true},
       {0.15, date, false}},
      {{0.07, QStringLiteral("设计"), true},
       {0.17, {}, false},
       {0.07, QStringLiteral("校对"), true},
       {0.17, {}, false},
       {0.07, QStringLiteral("审核"), true},
       {0.17, {}, false},
       {0.28, QStringLiteral("第 %1 页  共 %2 页").arg(index + 1).arg(sheet.page_count()), false}},
  };
  p.save();
  p.setPen(QPen(Qt::black, 0.25 * mm));
  p.drawRect(block);
  const double row_height = block.height() / 2;
  for (int r = 0; r < 2; ++r) {
    const double top = block.top() + r * row_height;
    if (r > 0) p.drawLine(QPointF(block.left(), top), QPointF(block.right(), top));
    double x = block.left();
    for (const Cell& c : rows[r]) {
      const QRectF cell(x, top, c.width * block.width(), row_height);
      if (x > block.left()) p.drawLine(cell.topLeft(), cell.bottomLeft());
      p.setFont(song_latin(9, c.name));
      cell_text(p, cell, c.text, c.name ? Qt::AlignHCenter : Qt::AlignLeft);
      x += cell.width();
    }
  }
  p.setFont(song_latin(7));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRectF(block.left(), block.bottom() + 1 * mm, block.width(), 4 * mm),
             Qt::AlignRight | Qt::AlignTop, QStringLiteral("Kolbrant 1.0"));
  p.restore();
}

// The first page's content above the title block.
void paint_first_page(QPainter& p, const QRectF& frame, const Section& s) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  double y = frame.top();
  p.save();
  p.setPen(Qt::black);

  const auto height_of = [&](const QString& text, const QFont& font) {
    return QFontMetricsF(font, p.device())
        .boundingRect(QRectF(0, 0, frame.width(), 1e6), Qt::TextWordWrap, text)
        .height();
  };
  const auto text_block = [&](const QString& text, const QFont& font, double after) {
    p.setFont(font);
    const QRectF box(frame.left(), y, frame.width(), frame.bottom() - y);
    QRectF used;
    p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    y += used.height() + after * mm;
  };

  p.setFont(song_latin(16, true));
  p.drawText(QRectF(frame.left(), y, frame.width(), 10 * mm), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("异形柱截面计算书"));
  y += 11 * mm;
  text_block(QStringLiteral("截面：%1").arg(qs(s.title)), song_latin(10), 0);
  if (!s.inputs.empty())
    text_block(QStringLiteral("输入（mm）：") + inputs_line(s), song_latin(10), 2);

  // What follows the drawing, measured first: the drawing takes the rest of the page.
  const QStringList flaws = flaw_lines(s);
  const QString reference = qs(drawing::reference_text(s));
  const QString heading = QStringLiteral("JGJ 149 检查（《混凝土异形柱结构技术规程》）");
  const double row_height = 5.2 * mm;
  const std::size_t half = (s.rows.size() + 1) / 2;
  double below = 3 * mm;
  if (!reference.isEmpty()) below += height_of(reference, song_latin(9)) + 2 * mm;
  if (!flaws.isEmpty()) below += height_of(flaws.join(QLatin1Char('\n')), song_latin(9)) + 2 * mm;
  below += height_of(QStringLiteral("截面特性"), song_latin(11, true)) + 1 * mm;
  below += static_cast<double>(half) * row_height + 4 * mm;
  below += height_of(heading, song_latin(11, true)) + 1 * mm;
  for (const EvaluatedSection::FindingLine& f : s.findings) {
    below += height_of(QStringLiteral("✗ ") + qs(f.text), song_latin(9));
  }
  below += 3 * mm + height_of(note_lines(s).join(QLatin1Char('\n')), song_latin(9));
  const double room = frame.bottom() - y - below;
  const QRectF drawing(frame.left(), y, frame.width(), std::clamp(room, 70 * mm, 170 * mm));
  p.save();
  QPen border(QColor(0xa0, 0xa0, 0xa0), 0.3 * mm);
  p.setPen(border);
  p.drawRect(drawing);
  p.restore();
  paint_drawing(p, drawing.adjusted(2 * mm, 2 * mm, -2 * mm, -2 * mm), s);
  y = drawing.bottom() + 3 * mm;
  if (!reference.isEmpty()) text_block(reference, song_latin(9), 2);

  if (!flaws.isEmpty()) {
    p.save();
    p.setPen(QColor(0xb0, 0, 0));
    text_block(flaws.join(QLatin1Char('\n')), song_latin(9), 2);
    p.restore();
  }

  // The properties in two halves side by side: 特性 符号 数值 单位.
  text_block(QStringLiteral("截面特性"), song_latin(11, true), 1);
  p.setFont(song_latin(9));
  const double column = frame.width() / 2;
  const double widths[] = {0.44, 0.16, 0.28, 0.12};
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const DetailRow& row = s.rows[i];
    const double left = frame.left() + (i < half ? 0 : column);
    const double top = y + static_cast<double>(i < half ? i : i - half) * row_height;
    const QString cells[] = {qs(row.chinese), qs(row.symbol), value_cell(row, shown),
                             unit_cell(row)};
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

  // Findings that do not hold stand out: red and marked ✗.
  text_block(heading, song_latin(11, true), 1);
  for (const EvaluatedSection::FindingLine& f : s.findings) {
    p.save();
    if (f.fails) p.setPen(kFailsColour);
    text_block((f.fails ? QStringLiteral("✗ ") : QString()) + qs(f.text), song_latin(9), 0);
    p.restore();
  }
  y += 3 * mm;
  text_block(note_lines(s).join(QLatin1Char('\n')), song_latin(9), 0);
  p.restore();
}

}  // namespace

void paint_sheet_page(QPainter& p, const QRectF& page, const Sheet& sheet, int index) {
  const double mm = p.device()->logicalDpiY() / 25.4;
  const QRectF frame = frame_of(*p.device(), page);
  const QRectF above = frame.adjusted(0, 0, 0, -(kTitleBlockMm + kAboveTitleBlockMm) * mm);
  if (index == 0) {
    paint_first_page(p, above, sheet.section);
  } else if (const auto k = static_cast<std::size_t>(index - 1); k < sheet.more.size()) {
    p.save();
    sheet.more[k](p, above, sheet.section);
    p.restore();
  }
  paint_title_block(p, frame, sheet, index);
}

QSizeF further_page_mm() {
  const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  return {a4.width() - 2 * kSideMarginMm,
          a4.height() - 2 * kTopMarginMm - kTitleBlockMm - kAboveTitleBlockMm};
}

void paint_sheet(QPainter& p, const QRectF& page, const Section& s, const QDate& date) {
  paint_sheet_page(p, page, Sheet{s, date, {}, {}}, 0);
}

QString write_pdf(const QString& path, const Section& s, const QDate& date) {
  return write_pdf(path, Sheet{s, date, {}, {}});
}

QString write_pdf(const QString& path, const Sheet& sheet) {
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
    for (int k = 0; k < sheet.page_count(); ++k) {
      if (k > 0) writer.newPage();
      paint_sheet_page(painter, QRectF(0, 0, writer.width(), writer.height()), sheet, k);
    }
    painter.end();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

QString as_tsv(const Section& s) {
  QString out = QStringLiteral("%1\n特性\t符号\t数值\t单位\n").arg(qs(s.title));
  for (const DetailRow& row : s.rows) {
    out += QStringLiteral("%1\t%2\t%3\t%4\n")
               .arg(qs(row.chinese), qs(row.symbol), value_cell(row, full), unit_cell(row));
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
                    .arg(qs(s.title).toHtmlEscaped());
  for (const DetailRow& row : s.rows) {
    out += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
               .arg(qs(row.chinese).toHtmlEscaped(), qs(row.symbol).toHtmlEscaped(),
                    value_cell(row, full).toHtmlEscaped(), unit_cell(row).toHtmlEscaped());
  }
  out += QStringLiteral("<tr><th colspan=\"4\">JGJ 149</th></tr>");
  for (const QString& line : flaw_lines(s) + finding_lines(s) + note_lines(s)) {
    out += QStringLiteral("<tr><td colspan=\"4\">%1</td></tr>").arg(line.toHtmlEscaped());
  }
  return out + QStringLiteral("</table></body></html>");
}

}  // namespace kolbrant::app
