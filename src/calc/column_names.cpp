#include "calc/column_names.h"

#include <span>

#include "calc/field.h"
#include "calc/schedule.h"

namespace kolbrant {

namespace {

struct KindNames {
  ColumnKind kind;
  std::span<const std::string_view> names;
};

constexpr std::string_view kShapeNames[] = {"shape", "截面形状", "形状"};
constexpr std::string_view kIdNames[] = {"id", "编号", "柱号"};
constexpr std::string_view kStoreyNames[] = {"storey", "story", "floor", "楼层"};
constexpr std::string_view kNoteNames[] = {"note", "notes", "remark", "备注"};

constexpr KindNames kKinds[] = {
    {ColumnKind::shape, kShapeNames},
    {ColumnKind::id, kIdNames},
    {ColumnKind::storey, kStoreyNames},
    {ColumnKind::note, kNoteNames},
};

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<ColumnKind> column_kind(std::string_view header_cell) {
  const std::string_view cell = trimmed(header_cell);
  for (const KindNames& kind : kKinds) {
    for (std::string_view name : kind.names) {
      if (same_ignoring_case(cell, name)) return kind.kind;
    }
  }
  return std::nullopt;
}

bool names_shape(std::string_view header_cell) {
  return column_kind(header_cell) == ColumnKind::shape;
}

bool same_column(std::string_view a, std::string_view b) {
  if (same_ignoring_case(trimmed(a), trimmed(b))) return true;
  if (const std::optional<Field> input = input_column(a)) return input == input_column(b);
  if (const std::optional<std::size_t> ring = ring_column(a)) return ring == ring_column(b);
  const std::optional<ColumnKind> kind = column_kind(a);
  return kind && kind == column_kind(b);
}

bool names_known_column(std::string_view header_cell) {
  return column_kind(header_cell) || input_column(header_cell) || ring_column(header_cell);
}

}  // namespace kolbrant
