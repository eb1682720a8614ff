#include "calc/column_names.h"

#include <span>

#include "calc/field.h"
#include "calc/schedule.h"
#include "rc/load_input.h"
#include "rc/reinforcement_input.h"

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

namespace {

// The first load's N and the reinforcement's N are one column.
bool is_first_n(const std::optional<LoadKey>& load) {
  return load && load->component == LoadComponent::N && load->load == 0;
}

// Whether two cells name the same reinforcement or load column (纵筋 and
// bars, 轴力 and N(kN), 计算长度 and l0(mm)); nothing when `a` names none.
std::optional<bool> same_rc_column(std::string_view a, std::string_view b) {
  const std::optional<LoadKey> load_a = load_key_named(a), load_b = load_key_named(b);
  const std::optional<RcKey> key_a = rc_key_named(a).key, key_b = rc_key_named(b).key;
  if (!load_a && !key_a) return std::nullopt;
  if (load_a && load_b) {
    return load_a->component == load_b->component && load_a->load == load_b->load;
  }
  if (key_a && key_b) return *key_a == *key_b;
  return (key_a == RcKey::N && is_first_n(load_b)) || (key_b == RcKey::N && is_first_n(load_a));
}

}  // namespace

bool same_column(std::string_view a, std::string_view b) {
  if (same_ignoring_case(trimmed(a), trimmed(b))) return true;
  if (const std::optional<Field> input = input_column(a)) return input == input_column(b);
  if (const std::optional<std::size_t> ring = ring_column(a)) return ring == ring_column(b);
  // 楼层 is the storey itself in a schedule, never the kind of storey.
  if (const std::optional<ColumnKind> kind = column_kind(a)) return kind == column_kind(b);
  if (column_kind(b)) return false;
  return same_rc_column(a, b).value_or(false);
}

bool names_known_column(std::string_view header_cell) {
  return column_kind(header_cell) || input_column(header_cell) || ring_column(header_cell) ||
         load_key_named(header_cell) || rc_key_named(header_cell).key;
}

}  // namespace kolbrant
