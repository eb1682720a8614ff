#include "calc/details.h"

#include <algorithm>
#include <variant>

#include "procedure/number_text.h"

namespace kolbrant {

namespace {

// The window's results, read from their texts; their names and units are
// kResults'.
struct FieldRow {
  Detail key;
  Field field;
};
constexpr FieldRow kBefore[] = {
    {Detail::A, Field::A},   {Detail::x, Field::x},   {Detail::y, Field::y},
    {Detail::Ix, Field::Ix}, {Detail::Iy, Field::Iy},
};
constexpr FieldRow kAfter[] = {{Detail::b, Field::b}, {Detail::h, Field::h}};
// Between them the extended properties, in their order.
static_assert(static_cast<std::size_t>(Detail::W_right) - static_cast<std::size_t>(Detail::Ixy) +
                  1 ==
              kExtended.size());

DetailRow field_row(const FieldRow& d, const std::string& text) {
  const Result& r = *std::ranges::find(kResults, d.field, &Result::field);
  DetailRow row{d.key, r.chinese, name(d.field), r.shown_unit, std::nullopt, {}, {}};
  const auto read = read_number(text);
  if (const double* v = std::get_if<double>(&read)) {
    row.value = *v;
  } else {
    row.text = text;  // "对称"
  }
  return row;
}

// Where a result's text stands among the seven of kResults.
const std::string& result_of(std::span<const std::string, 7> results, Field f) {
  for (std::size_t k = 0; k < kResults.size(); ++k) {
    if (kResults[k].field == f) return results[k];
  }
  return results[0];  // every row is one of kResults
}

}  // namespace

std::vector<DetailRow> detail_rows(const Evaluation& e, const FieldStore& fields) {
  std::array<std::string, 7> results;
  for (std::size_t k = 0; k < kResults.size(); ++k)
    results[k] = std::string(fields.text(kResults[k].field));
  return detail_rows(results, e.properties);
}

std::vector<DetailRow> detail_rows(std::span<const std::string, 7> results,
                                   const std::optional<SectionProperties>& properties) {
  std::vector<DetailRow> rows;
  rows.reserve(std::size(kBefore) + kExtended.size() + std::size(kAfter) + 1);
  for (const FieldRow& d : kBefore) rows.push_back(field_row(d, result_of(results, d.field)));
  for (std::size_t i = 0; i < kExtended.size(); ++i) {
    const Quantity& q = kExtended[i];
    const auto key = static_cast<Detail>(static_cast<std::size_t>(Detail::Ixy) + i);
    DetailRow& row =
        rows.emplace_back(DetailRow{key, q.chinese, q.symbol, q.shown_unit, std::nullopt, {}, {}});
    if (!properties) continue;
    row.value = reported(q, *properties);
    if (key == Detail::theta && properties->I1 == properties->I2) {
      row.note = "因 I1 = I2，任一轴均为主轴";
    }
  }
  for (const FieldRow& d : kAfter) rows.push_back(field_row(d, result_of(results, d.field)));
  DetailRow& ratio = rows.emplace_back(
      DetailRow{Detail::rectangle_ratio, "等效矩形面积 / A", "b·h/A", "", std::nullopt, {}, {}});
  if (properties) ratio.value = properties->rectangle_ratio;
  return rows;
}

}  // namespace kolbrant
