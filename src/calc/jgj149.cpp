#include "calc/jgj149.h"

#include <algorithm>
#include <charconv>

namespace kolbrant {

namespace {

// Locale-independent, short: "180", "666.667", "3.33".
std::string short_number(double v, int digits) {
  std::array<char, 32> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                 std::chars_format::general, digits)
                       .ptr;
  return {buffer.data(), end};
}

constexpr int kMillimetreDigits = 6;
constexpr int kRatioDigits = 3;

LegKind kind_of(double ratio) {
  if (ratio <= kJgj149.max_column) return LegKind::ColumnLeg;
  if (ratio <= kJgj149.max_short_wall) return LegKind::ShortLegWall;
  return LegKind::Wall;
}

}  // namespace

bool Jgj149Checks::all_hold() const {
  return std::ranges::all_of(findings(), [](const Finding& f) { return f.holds; });
}

Jgj149Checks check_jgj149(const Shape& shape, const Dimensions& millimetres) {
  Jgj149Checks c;
  c.covered = !shape.legs.empty();
  for (const Leg& leg : shape.legs) {
    double length = 0;
    for (Field f : leg.length) length += millimetres[f].value();
    const double thickness = millimetres[leg.thickness].value();
    c.items[c.count++] = {&leg, LegCheck::Thickness, thickness, kJgj149.min_thickness,
                          thickness >= kJgj149.min_thickness};
    c.items[c.count++] = {&leg, LegCheck::Length, length, kJgj149.min_length,
                          length >= kJgj149.min_length};
    if (thickness > 0) {
      const double ratio = length / thickness;
      c.items[c.count++] = {
          &leg,          LegCheck::Ratio, ratio, kJgj149.max_column, ratio <= kJgj149.max_column,
          kind_of(ratio)};
    }
  }
  return c;
}

std::string leg_symbol(const Leg& leg) {
  std::string s;
  for (Field f : leg.length) {
    if (!s.empty()) s += '+';
    s += dimension_name(f);
  }
  s += '/';
  s += dimension_name(leg.thickness);
  return s;
}

std::string chinese_text(const Finding& f) {
  std::string s(f.leg->name);
  s += "（" + leg_symbol(*f.leg) + "）";
  const std::string verdict = f.holds ? "满足" : "不满足";
  switch (f.check) {
    case LegCheck::Thickness:
      s += " 肢厚 " + short_number(f.value, kMillimetreDigits) + " mm，应 ≥ " +
           short_number(f.limit, kMillimetreDigits) + " mm：" + verdict + "（" +
           kJgj149.thickness_clause + "）";
      break;
    case LegCheck::Length:
      s += " 肢高 " + short_number(f.value, kMillimetreDigits) + " mm，应 ≥ " +
           short_number(f.limit, kMillimetreDigits) + " mm：" + verdict + "（" +
           kJgj149.length_clause + "）";
      break;
    case LegCheck::Ratio:
      s += " 肢高肢厚比 " + short_number(f.value, kRatioDigits) + "，应 ≤ " +
           short_number(f.limit, kRatioDigits) + "：";
      switch (f.kind) {
        case LegKind::ColumnLeg:
          s += std::string("满足，属异形柱肢（") + kJgj149.column_clause + "）";
          break;
        case LegKind::ShortLegWall:
          s += std::string("不满足，大于 ") + short_number(kJgj149.max_column, kRatioDigits) +
               " 且不大于 " + short_number(kJgj149.max_short_wall, kRatioDigits) +
               "，按短肢剪力墙（" + kJgj149.short_wall_clause + "）";
          break;
        case LegKind::Wall:
          s += std::string("不满足，大于 ") + short_number(kJgj149.max_short_wall, kRatioDigits) +
               "，按一般剪力墙（" + kJgj149.short_wall_clause + "）";
          break;
      }
      break;
  }
  return s;
}

std::string brief_text(const Finding& f) {
  std::string s = leg_symbol(*f.leg);
  const char* relation = f.holds ? (f.check == LegCheck::Ratio ? "<=" : ">=")
                                 : (f.check == LegCheck::Ratio ? ">" : "<");
  const int digits = f.check == LegCheck::Ratio ? kRatioDigits : kMillimetreDigits;
  s += f.check == LegCheck::Thickness ? " t=" : f.check == LegCheck::Length ? " h=" : " h/t=";
  s += short_number(f.value, digits) + relation + short_number(f.limit, digits);
  if (f.kind == LegKind::ShortLegWall) s += " short-leg wall";
  if (f.kind == LegKind::Wall) s += " wall";
  return s;
}

void summary_text(const Jgj149Checks& checks, std::string& out) {
  out.clear();
  if (!checks.covered) {
    out = "not covered";
    return;
  }
  for (const Finding& f : checks.findings()) {
    if (f.holds) continue;
    if (!out.empty()) out += "; ";
    out += brief_text(f);
  }
  if (out.empty()) out = "ok";
}

}  // namespace kolbrant
