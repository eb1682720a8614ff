#include "calc/details.h"

#include <variant>

#include "calc/number_text.h"

namespace kolbrant {

namespace {

struct RowDesign {
  Detail key;
  std::string_view chinese, symbol, unit;
  std::optional<Field> field;         // a window result, read from its text
  double SectionProperties::*member;  // else a property of the outline
  double scale;                       // from the property's unit to the one shown
};

// clang-format off
constexpr RowDesign kRows[] = {
    {Detail::A,               "面积",               "A",      "m²", Field::A,  nullptr, 1},
    {Detail::x,               "形心位置 x",         "x",      "mm", Field::x,  nullptr, 1},
    {Detail::y,               "形心位置 y",         "y",      "mm", Field::y,  nullptr, 1},
    {Detail::Ix,              "惯性矩",             "Ix",     "m⁴", Field::Ix, nullptr, 1},
    {Detail::Iy,              "惯性矩",             "Iy",     "m⁴", Field::Iy, nullptr, 1},
    {Detail::Ixy,             "惯性积",             "Ixy",    "m⁴", {}, &SectionProperties::Ixy, 1},
    {Detail::I1,              "主惯性矩（大）",     "I1",     "m⁴", {}, &SectionProperties::I1, 1},
    {Detail::I2,              "主惯性矩（小）",     "I2",     "m⁴", {}, &SectionProperties::I2, 1},
    {Detail::theta,           "主轴角 X→1",         "θ",      "°",  {}, &SectionProperties::theta, 1},
    {Detail::ix,              "回转半径",           "ix",     "mm", {}, &SectionProperties::ix, 1000},
    {Detail::iy,              "回转半径",           "iy",     "mm", {}, &SectionProperties::iy, 1000},
    {Detail::i_min,           "最小回转半径",       "i_min",  "mm", {}, &SectionProperties::i_min, 1000},
    {Detail::W_top,           "截面模量 绕X 上缘",  "Wx,上",  "m³", {}, &SectionProperties::W_top, 1},
    {Detail::W_bottom,        "截面模量 绕X 下缘",  "Wx,下",  "m³", {}, &SectionProperties::W_bottom, 1},
    {Detail::W_left,          "截面模量 绕Y 左缘",  "Wy,左",  "m³", {}, &SectionProperties::W_left, 1},
    {Detail::W_right,         "截面模量 绕Y 右缘",  "Wy,右",  "m³", {}, &SectionProperties::W_right, 1},
    {Detail::b,               "等效矩形 宽",        "b",      "mm", Field::b,  nullptr, 1},
    {Detail::h,               "等效矩形 高",        "h",      "mm", Field::h,  nullptr, 1},
    {Detail::rectangle_ratio, "等效矩形面积 / A",   "b·h/A",  "",   {}, &SectionProperties::rectangle_ratio, 1},
};
// clang-format on

}  // namespace

std::vector<DetailRow> detail_rows(const Evaluation& e, const FieldStore& fields) {
  std::vector<DetailRow> rows;
  rows.reserve(std::size(kRows));
  for (const RowDesign& d : kRows) {
    DetailRow row{d.key, d.chinese, d.symbol, d.unit, std::nullopt, {}, {}};
    if (d.field) {
      const std::string& text = fields.text(*d.field);
      const auto read = read_number(text);
      if (const double* v = std::get_if<double>(&read)) {
        row.value = *v;
      } else {
        row.text = text;  // "对称"
      }
    } else if (e.properties) {
      row.value = (*e.properties).*d.member * d.scale;
      if (d.key == Detail::theta && e.properties->I1 == e.properties->I2) {
        row.note = "I1 = I2：任一轴均为主轴";
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kolbrant
