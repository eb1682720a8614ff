#include "calc/details.h"

#include <variant>

#include "procedure/number_text.h"

namespace kolbrant {

namespace {

// The window's results, read from their texts.
struct FieldRow {
  Detail key;
  std::string_view chinese, symbol, unit;
  Field field;
};
constexpr FieldRow kBefore[] = {
    {Detail::A, "面积", "A", "m²", Field::A},       {Detail::x, "形心位置 x", "x", "mm", Field::x},
    {Detail::y, "形心位置 y", "y", "mm", Field::y}, {Detail::Ix, "惯性矩", "Ix", "m⁴", Field::Ix},
    {Detail::Iy, "惯性矩", "Iy", "m⁴", Field::Iy},
};
constexpr FieldRow kAfter[] = {
    {Detail::b, "等效矩形 宽", "b", "mm", Field::b},
    {Detail::h, "等效矩形 高", "h", "mm", Field::h},
};
// Between them the extended properties, in their order.
static_assert(static_cast<std::size_t>(Detail::W_right) - static_cast<std::size_t>(Detail::Ixy) +
                  1 ==
              kExtended.size());

DetailRow field_row(const FieldRow& d, const FieldStore& fields) {
  DetailRow row{d.key, d.chinese, d.symbol, d.unit, std::nullopt, {}, {}};
  const std::string& text = fields.text(d.field);
  const auto read = read_number(text);
  if (const double* v = std::get_if<double>(&read)) {
    row.value = *v;
  } else {
    row.text = text;  // "对称"
  }
  return row;
}

}  // namespace

std::vector<DetailRow> detail_rows(const Evaluation& e, const FieldStore& fields) {
  std::vector<DetailRow> rows;
  rows.reserve(std::size(kBefore) + kExtended.size() + std::size(kAfter) + 1);
  for (const FieldRow& d : kBefore) rows.push_back(field_row(d, fields));
  for (std::size_t i = 0; i < kExtended.size(); ++i) {
    const Quantity& q = kExtended[i];
    const auto key = static_cast<Detail>(static_cast<std::size_t>(Detail::Ixy) + i);
    DetailRow& row =
        rows.emplace_back(DetailRow{key, q.chinese, q.symbol, q.shown_unit, std::nullopt, {}, {}});
    if (!e.properties) continue;
    row.value = reported(q, *e.properties);
    if (key == Detail::theta && e.properties->I1 == e.properties->I2) {
      row.note = "I1 = I2：任一轴均为主轴";
    }
  }
  for (const FieldRow& d : kAfter) rows.push_back(field_row(d, fields));
  DetailRow& ratio = rows.emplace_back(
      DetailRow{Detail::rectangle_ratio, "等效矩形面积 / A", "b·h/A", "", std::nullopt, {}, {}});
  if (e.properties) ratio.value = e.properties->rectangle_ratio;
  return rows;
}

}  // namespace kolbrant
