#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kolbrant {

// The columns a schedule often has besides its inputs, whatever language
// their header is in: Chinese offices name them 截面形状, 编号, 楼层, 备注.
enum class ColumnKind : std::uint8_t { shape, id, storey, note };

// The kind of column a header cell names by one of its usual names, in any
// case, blanks around: shape (shape, 截面形状, 形状), id (id, 编号, 柱号),
// storey (storey, story, floor, 楼层), note (note, notes, remark, 备注).
std::optional<ColumnKind> column_kind(std::string_view header_cell);

// Whether a header cell names the shape column, as the schedule reads it.
bool names_shape(std::string_view header_cell);

// Whether two header cells name the same column: the same input however it
// is written (TL1, L1, L1(mm)), the same ring of a polygon (hole and hole1),
// the same kind of column under any of its names (编号 and id), the same
// reinforcement or load input (纵筋 and bars, 轴力 and N(kN)), or the same
// text but for case and blanks around.
bool same_column(std::string_view a, std::string_view b);

// Whether a header cell names a column a schedule knows: the shape, an
// input, a polygon's outline or hole, a reinforcement or load input, or one
// of the kinds above.
bool names_known_column(std::string_view header_cell);

}  // namespace kolbrant
