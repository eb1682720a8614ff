#include "app/schedule_rows.h"

namespace kolbrant::app {

StoredRow::StoredRow(std::span<const std::string> cells, const ScheduleRow& computed)
    : state_(row_state(computed)) {
  ends_.clear();
  ends_.reserve(cells.size() + kResultColumnCount);
  std::size_t size = 0;
  for (const std::string& cell : cells) size += cell.size();
  text_.reserve(size + 16 * kResultColumnCount);
  for (const std::string& cell : cells) {
    text_ += cell;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
  for (std::size_t i = 0; i < kResultColumnCount; ++i) {
    text_ += computed.cell(i);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
}

std::string_view StoredRow::piece(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}

std::string_view StoredRow::cell(std::size_t cell) const {
  return cell < cell_count() ? piece(cell) : std::string_view();
}

std::vector<std::string> StoredRow::cells() const {
  std::vector<std::string> own;
  own.reserve(cell_count());
  for (std::size_t c = 0; c < cell_count(); ++c) own.emplace_back(piece(c));
  return own;
}

std::string_view StoredRow::result(std::size_t column) const {
  return piece(cell_count() + column);
}

}  // namespace kolbrant::app
