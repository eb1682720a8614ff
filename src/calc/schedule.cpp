#include "calc/schedule.h"

#include <algorithm>
#include <cmath>

#include "calc/column_names.h"
#include "calc/evaluation_text.h"
#include "shapes/outline_legs.h"

namespace kolbrant {

namespace {

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes a unit in parentheses, ASCII or full-width, off the end of `s`.
std::optional<std::string_view> take_unit(std::string_view& s) {
  constexpr std::pair<std::string_view, std::string_view> kParentheses[] = {
      {"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"}};  // （ ）
  for (const auto& [open, close] : kParentheses) {
    if (!s.ends_with(close)) continue;
    const std::size_t at = s.rfind(open);
    if (at == std::string_view::npos) continue;
    const std::string_view unit =
        trimmed(s.substr(at + open.size(), s.size() - close.size() - at - open.size()));
    s = trimmed(s.substr(0, at));
    return unit;
  }
  return std::nullopt;
}

// What a header cell names, blanks taken off.
struct InputName {
  bool looks_like_input = false;  // T?[LT] and a digit, in any case
  std::optional<Field> field;     // and it is one: TL1, L1 or L1(mm)
};

InputName input_name(std::string_view s) {
  std::size_t at = 0;  // the L or T of the dimension's name
  if (s.size() >= 3 && lower(s[0]) == 't' && (lower(s[1]) == 'l' || lower(s[1]) == 't') &&
      is_digit(s[2])) {
    at = 1;
  }
  if (s.size() < at + 2 || (lower(s[at]) != 'l' && lower(s[at]) != 't') || !is_digit(s[at + 1])) {
    return {};
  }
  InputName name{.looks_like_input = true, .field = std::nullopt};
  std::string_view rest = s.substr(at + 2);
  const std::optional<std::string_view> unit = take_unit(rest);
  const char digit = s[at + 1];
  if (rest.empty() && digit >= '1' && digit <= '3' && (!unit || same_ignoring_case(*unit, "mm"))) {
    const std::size_t first = lower(s[at]) == 'l' ? index(Field::TL1) : index(Field::TT1);
    name.field = kAllFields[first + static_cast<std::size_t>(digit - '1')];
  }
  return name;
}

std::string quoted(std::string_view header_cell) { return "\"" + safe_text(header_cell) + "\""; }
std::string chinese_quoted(std::string_view header_cell) {
  return "“" + safe_text(header_cell) + "”";
}

// The hole a header cell names, from 0: "hole" (or "hole1") the first, "hole2"
// the second…, in any case; a number without leading zeros.
std::optional<std::size_t> hole_named(std::string_view s) {
  if (s.size() < 4 || !same_ignoring_case(s.substr(0, 4), "hole")) return std::nullopt;
  const std::string_view number = s.substr(4);
  if (number.empty()) return 0;
  if (number.size() > 4 || number.front() == '0' ||
      !std::ranges::all_of(number, [](char c) { return is_digit(c); })) {
    return std::nullopt;
  }
  std::size_t n = 0;
  for (char c : number) n = n * 10 + static_cast<std::size_t>(c - '0');
  return n - 1;
}

}  // namespace

std::string_view result_column_name(std::size_t column) {
  if (column < kResults.size()) return name(kResults[column].field);
  if (column < kAxialColumn) return kExtended[column - kResults.size()].name;
  if (column < kFindingsColumn) return kAxialLines[column - kAxialColumn].name;
  switch (column) {
    case kFindingsColumn:
      return "findings";
    case kRatioColumn:
      return "ratio";
    case kGoverningColumn:
      return "governing";
    case kJgj149Column:
      return "jgj149";
    case kWarningColumn:
      return "warning";
    default:
      return "error";
  }
}

ColumnMeaning result_column_meaning(std::size_t column) {
  if (column < kResults.size()) return {kResults[column].chinese, kResults[column].shown_unit};
  if (column < kAxialColumn) {
    const Quantity& q = kExtended[column - kResults.size()];
    return {q.chinese, q.shown_unit};
  }
  if (column < kFindingsColumn) {
    const AxialLine& line = kAxialLines[column - kAxialColumn];
    const std::string_view unit = line.unit == "mm2" ? "mm²" : line.unit == "-" ? "" : line.unit;
    return {line.chinese, unit};
  }
  switch (column) {
    case kFindingsColumn:
      return {"配筋与轴压的检查结果", ""};
    case kRatioColumn:
      return {"控制荷载的承载力比值（≤ 1 满足）", ""};
    case kGoverningColumn:
      return {"控制荷载的组号", ""};
    case kJgj149Column:
      return {"JGJ 149 肢的检查", ""};
    case kWarningColumn:
      return {"警告", ""};
    default:
      return {"错误", ""};
  }
}

ResultGroup result_group(std::size_t column) {
  if (column >= kAxialColumn && column <= kFindingsColumn) return ResultGroup::Reinforcement;
  if (column == kRatioColumn || column == kGoverningColumn) return ResultGroup::Capacity;
  return ResultGroup::Section;
}

ScheduleColumns read_header(std::span<const std::string> header) {
  ScheduleColumns c;
  c.count = header.size();
  c.cells.resize(header.size());

  // A computed file: its result columns, the last of each name.
  const bool computed = std::ranges::any_of(header, [](const std::string& cell) {
    return trimmed(cell) == result_column_name(kErrorColumn);
  });
  for (std::size_t i = header.size(); computed && i-- > 0;) {
    for (std::size_t r = 0; r < kResultColumnCount; ++r) {
      if (!c.results[r] && trimmed(header[i]) == result_column_name(r)) {
        c.results[r] = i;
        c.cells[i] = {ColumnRole::Result, r};
        break;
      }
    }
  }

  std::vector<std::optional<std::size_t>> hole_slots;
  std::string hole_meaning;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (c.cells[i].role == ColumnRole::Result) continue;
    const std::string_view cell = trimmed(header[i]);
    std::optional<std::size_t>* slot = nullptr;
    std::string_view meaning;
    if (names_shape(cell)) {
      slot = &c.shape;
      meaning = "shape";
      c.cells[i] = {ColumnRole::Shape, 0};
    } else if (const InputName input = input_name(cell); input.field) {
      slot = &c.inputs[index(*input.field)];
      meaning = name(*input.field);
      c.cells[i] = {ColumnRole::Input, index(*input.field)};
    } else if (same_ignoring_case(cell, "outline")) {
      slot = &c.outline;
      meaning = "outline";
      c.cells[i] = {ColumnRole::Outline, 0};
    } else if (const std::optional<std::size_t> hole = hole_named(cell)) {
      if (hole_slots.size() <= *hole) hole_slots.resize(*hole + 1);
      slot = &hole_slots[*hole];
      hole_meaning = "hole " + std::to_string(*hole + 1);
      meaning = hole_meaning;
      c.cells[i] = {ColumnRole::Hole, *hole};
    } else if (column_kind(cell)) {
      continue;  // an id, a storey, a note: the user's own
    } else if (const RcKeyLookup rc = rc_key_named(cell); rc.key || rc.wrong_unit) {
      if (!rc.key) {
        throw HeaderError{"column " + quoted(header[i]) +
                              " names a reinforcement input in a unit it is not given in",
                          "列" + chinese_quoted(header[i]) + "的单位不是该配筋输入项的单位"};
      }
      const auto k = static_cast<std::size_t>(*rc.key);
      slot = &c.reinforcement[k];
      meaning = names_of(*rc.key).latin;
      c.cells[i] = {ColumnRole::Reinforcement, k};
    } else if (const std::optional<LoadKey> load = load_key_named(cell)) {
      const auto component = static_cast<std::size_t>(load->component);
      if (load->load == 0 && load->component == LoadComponent::N) {
        slot = &c.reinforcement[static_cast<std::size_t>(RcKey::N)];
        meaning = "N";
        c.cells[i] = {ColumnRole::Reinforcement, static_cast<std::size_t>(RcKey::N)};
      } else {
        if (c.loads.size() <= load->load) c.loads.resize(load->load + 1);
        slot = &c.loads[load->load][component];
        hole_meaning = std::string(component == 0   ? "N"
                                   : component == 1 ? "Mx"
                                                    : "My") +
                       (load->load == 0 ? "" : std::to_string(load->load + 1));
        meaning = hole_meaning;
        c.cells[i] = {ColumnRole::Load, 3 * load->load + component};
      }
    } else if (same_ignoring_case(cell, "file")) {
      slot = &c.file;
      meaning = "file";
      c.cells[i] = {ColumnRole::File, 0};
    } else if (same_ignoring_case(cell, "layer")) {
      slot = &c.layer;
      meaning = "layer";
      c.cells[i] = {ColumnRole::Layer, 0};
    } else if (same_ignoring_case(cell, "loop")) {
      slot = &c.loop;
      meaning = "loop";
      c.cells[i] = {ColumnRole::Loop, 0};
    } else if (same_ignoring_case(cell, "units")) {
      slot = &c.units;
      meaning = "units";
      c.cells[i] = {ColumnRole::Units, 0};
    } else if (input.looks_like_input) {
      throw HeaderError{
          "column " + quoted(header[i]) +
              " is no input (inputs: TL1 TL2 TL3 TT1 TT2 TT3, also as L1 or L1(mm))",
          "列" + chinese_quoted(header[i]) +
              "不是输入列（输入列为 TL1 TL2 TL3 TT1 TT2 TT3，也可写作 L1 或 L1(mm)）"};
    } else {
      continue;
    }
    if (*slot) {
      throw HeaderError{"columns " + quoted(header[**slot]) + " and " + quoted(header[i]) +
                            " both name " + std::string(meaning),
                        "列" + chinese_quoted(header[**slot]) + "和" + chinese_quoted(header[i]) +
                            "都指 " + std::string(meaning)};
    }
    *slot = i;
  }
  if (!c.shape) {
    throw HeaderError{"the header has no shape column",
                      "表头中没有截面形状列（shape、截面形状 或 形状）"};
  }
  for (const std::optional<std::size_t>& column : hole_slots) {
    if (column) c.holes.push_back(*column);
  }
  c.has_reinforcement =
      std::ranges::any_of(c.reinforcement, [](const auto& column) { return column.has_value(); });
  for (const std::string& cell : header) c.names.emplace_back(trimmed(cell));
  c.has_loads = !c.loads.empty();
  if (c.has_loads) c.loads.resize(std::max<std::size_t>(c.loads.size(), 1));
  // A group's results that the file holds whole were written by a
  // computation with the group's inputs: with the inputs gone, the results
  // are emptied, not left standing beside the section's new ones.
  const auto holds_whole = [&](ResultGroup group) {
    for (std::size_t r = 0; r < kResultColumnCount; ++r) {
      if (result_group(r) == group && !c.results[r]) return false;
    }
    return true;
  };
  const bool reinforcement_kept = c.has_reinforcement || holds_whole(ResultGroup::Reinforcement);
  const bool capacity_kept = c.has_loads || holds_whole(ResultGroup::Capacity);
  for (std::size_t r = 0; r < kResultColumnCount; ++r) {
    const ResultGroup group = result_group(r);
    const bool kept = group == ResultGroup::Section ||
                      (group == ResultGroup::Reinforcement && reinforcement_kept) ||
                      (group == ResultGroup::Capacity && capacity_kept);
    if (c.results[r] && !kept) {
      // Named like one reinforcement or capacity result, not its whole
      // group, in a file without their inputs: nothing wrote it, so it is
      // the user's own column, as it was when the file was first computed.
      c.cells[*c.results[r]] = HeaderCell{};
      c.results[r].reset();
    }
    const bool written = group == ResultGroup::Section ||
                         (group == ResultGroup::Reinforcement && c.has_reinforcement) ||
                         (group == ResultGroup::Capacity && c.has_loads);
    if (!c.results[r] && written) c.appended.push_back(r);
  }
  return c;
}

std::optional<Field> input_column(std::string_view header_cell) {
  return input_name(trimmed(header_cell)).field;
}

std::optional<std::size_t> ring_column(std::string_view header_cell) {
  const std::string_view cell = trimmed(header_cell);
  if (same_ignoring_case(cell, "outline")) return 0;
  if (const std::optional<std::size_t> hole = hole_named(cell)) return *hole + 1;
  return std::nullopt;
}

std::string row_id(const ScheduleColumns& columns, std::span<const std::string> cells) {
  std::optional<std::size_t> id_column;
  for (std::size_t i = 0; i < columns.count && !id_column; ++i) {
    if (column_kind(columns.names[i]) == ColumnKind::id) id_column = i;
  }
  if (!id_column && columns.count > 0 && columns.cells[0].role == ColumnRole::PassThrough &&
      !names_known_column(columns.names[0])) {
    id_column = 0;
  }
  if (!id_column || *id_column >= cells.size()) return {};
  return std::string(trimmed(cells[*id_column]));
}

RowInputs row_inputs(const ScheduleColumns& columns, std::span<const std::string> cells) {
  const auto cell_at = [&](std::size_t i) {
    return i < cells.size() ? std::string(cells[i]) : std::string();
  };
  RowInputs row;
  row.id = row_id(columns, cells);

  for (std::size_t k = 0; k < columns.reinforcement.size(); ++k) {
    if (!columns.reinforcement[k]) continue;
    const auto key = static_cast<RcKey>(k);
    std::string text = cell_at(*columns.reinforcement[k]);
    if (key == RcKey::N && columns.has_loads) {
      // As the row computes it: the first load's N gives μN and Nu only
      // where it compresses.
      const auto value = read_load_value(columns.names[*columns.reinforcement[k]], text);
      const double* n = std::get_if<double>(&value);
      if (n == nullptr || !(*n > 0)) text.clear();
    }
    row.reinforcement.emplace_back(key, std::move(text));
  }

  const auto n_column = columns.reinforcement[static_cast<std::size_t>(RcKey::N)];
  for (std::size_t l = 0; l < columns.loads.size(); ++l) {
    std::array<std::string, 3> load;
    bool given = false;
    for (std::size_t c = 0; c < 3; ++c) {
      const std::optional<std::size_t> column = l == 0 && c == 0 ? n_column : columns.loads[l][c];
      if (!column) continue;
      load[c] = cell_at(*column);
      given = given || !trimmed(load[c]).empty();
    }
    if (given) row.loads.push_back(std::move(load));
  }
  return row;
}

std::string_view output_header(const ScheduleColumns& columns, std::span<const std::string> header,
                               std::size_t column) {
  if (column < columns.count) return header[column];
  return result_column_name(columns.appended[column - columns.count]);
}

ScheduleRow::ScheduleRow(std::span<const Shape* const> shapes, DrawingReader drawings)
    : shapes_(shapes), drawings_(std::move(drawings)) {
  fields_.log_writes(false);  // a row needs only its texts
}

void ScheduleRow::compute(const ScheduleColumns& columns, std::span<const std::string> cells) {
  const auto cell_at = [&](std::size_t i) -> std::string_view {
    return i < cells.size() ? std::string_view(cells[i]) : std::string_view();
  };
  const auto optional_cell = [&](const std::optional<std::size_t>& column) {
    return column ? cell_at(*column) : std::string_view();
  };
  warning_.clear();
  jgj149_.clear();
  polygon_checks_.reset();
  evaluation_ = {};
  shape_ = nullptr;
  defaulted_.clear();
  unused_.clear();
  is_polygon_ = false;
  reinforcement_problem_.chinese.clear();
  reinforcement_problem_.english.clear();
  reinforced_given_ = false;
  capacity_.reset();
  // Rows of empty cells, as a spreadsheet leaves below its table, are no
  // section: nothing to compute, nothing failed.
  blank_ = std::ranges::all_of(cells, [](const std::string& cell) { return cell.empty(); });
  if (blank_) {
    error_.clear();
    return;
  }
  if (cells.size() > columns.count) {
    error_ =
        std::to_string(cells.size()) + " cells, the header has " + std::to_string(columns.count);
    return;
  }
  const std::string_view shape_cell = trimmed(cell_at(*columns.shape));
  const bool drawing = same_ignoring_case(shape_cell, kDrawingShapeName);
  // A row that gives its corners needs no shape's name to say it is a polygon.
  const bool corners =
      shape_cell.empty() && columns.outline && !trimmed(cell_at(*columns.outline)).empty();
  if (drawing || corners || names_polygon(shape_cell)) {
    is_polygon_ = true;
    if (drawing) {
      std::variant<DrawnSection, RowProblem> read =
          RowProblem{"本程序在此不读取 DXF 图形", "drawings are not read here"};
      if (!columns.file) {
        read = RowProblem{"shape 为 dxf 的行需要 file 列（DXF 文件，相对于柱表所在的文件夹）",
                          "a dxf row needs a file column (the drawing, relative to the "
                          "schedule's folder)"};
      } else if (drawings_) {
        read = drawings_({trimmed(cell_at(*columns.file)), trimmed(optional_cell(columns.layer)),
                          trimmed(optional_cell(columns.loop)),
                          trimmed(optional_cell(columns.units))});
      }
      if (auto* problem = std::get_if<RowProblem>(&read)) {
        polygon_ = {};
        polygon_.chinese = std::move(problem->chinese);
        polygon_.english = std::move(problem->english);
      } else {
        DrawnSection& drawn = std::get<DrawnSection>(read);
        polygon_ = evaluate_polygon(std::move(drawn.geometry));
        warning_ = std::move(drawn.notes.english);
      }
    } else {
      polygon_texts_.outline = optional_cell(columns.outline);
      polygon_texts_.holes.clear();
      for (std::size_t column : columns.holes) {  // an empty cell is no hole
        if (!trimmed(cell_at(column)).empty()) polygon_texts_.holes.emplace_back(cell_at(column));
      }
      polygon_ = evaluate_polygon(polygon_texts_);
    }
    if (polygon_.ok()) {
      for (std::size_t i = 0; i < kExtended.size(); ++i) {
        extended_[i] = number_text(reported(kExtended[i], *polygon_.properties));
      }
      // An outline of straight legs is checked as the template it is.
      polygon_checks_ = outline_checks(polygon_.millimetres);
      summary_text(*polygon_checks_, jgj149_);
    }
    error_ = polygon_.english;
  } else {
    shape_ = shape_named(shapes_, shape_cell);
    if (shape_ == nullptr) {
      error_ = shape_cell.empty() ? "unknown shape" : "unknown shape " + safe_text(shape_cell);
      return;
    }
    set_defaults(*shape_, fields_);
    for (const Input& input : shape_->inputs) {
      if (const std::optional<std::size_t> column = columns.inputs[index(input.field)]) {
        fields_.set_text(input.field, cell_at(*column));
      } else {
        defaulted_.push_back(input.field);
      }
    }
    // A value in a column the shape has no input for is not used: said, as
    // a row of many shapes' columns may hold one by mistake.
    for (const Field field : kAllFields) {
      if (!is_input(field) || std::ranges::any_of(shape_->inputs, [field](const Input& input) {
            return input.field == field;
          })) {
        continue;
      }
      const std::optional<std::size_t> column = columns.inputs[index(field)];
      if (column && !trimmed(cell_at(*column)).empty()) unused_.push_back(field);
    }
    evaluation_ = evaluate(*shape_, fields_);
    if (evaluation_.properties) {
      for (std::size_t i = 0; i < kExtended.size(); ++i) {
        extended_[i] = number_text(reported(kExtended[i], *evaluation_.properties));
      }
    }
    if (evaluation_.checks) summary_text(*evaluation_.checks, jgj149_);
    warning_ = warning_text(evaluation_.flaws);
    for (const Field field : defaulted_) {
      if (!warning_.empty()) warning_ += "; ";
      warning_ += std::string(name(field)) + " not in the schedule: its default " +
                  std::string(default_text(*shape_, field)) + " mm taken";
    }
    for (const Field field : unused_) {
      if (!warning_.empty()) warning_ += "; ";
      warning_ +=
          std::string(name(field)) + " is no input of " + std::string(shape_->name) + ": not used";
    }
    error_ = failure_line(evaluation_);
  }
  if (columns.has_reinforcement || columns.has_loads) compute_reinforcement(columns, cells);
}

void ScheduleRow::compute_reinforcement(const ScheduleColumns& columns,
                                        std::span<const std::string> cells) {
  const auto cell_at = [&](std::size_t i) -> std::string_view {
    return i < cells.size() ? std::string_view(cells[i]) : std::string_view();
  };
  const auto fail = [&](std::string chinese, std::string english) {
    reinforcement_problem_.chinese = std::move(chinese);
    reinforcement_problem_.english = std::move(english);
    if (error_.empty()) error_ = reinforcement_problem_.english;
  };
  const auto n_column = columns.reinforcement[static_cast<std::size_t>(RcKey::N)];

  // The loads first: with loads, N is the first load's axial force, of any
  // sign, and only a compression gives the axial results.
  loads_.clear();
  std::optional<double> compression;
  for (std::size_t l = 0; l < columns.loads.size(); ++l) {
    Load load{0, 0, 0};
    bool given = false;
    for (std::size_t c = 0; c < 3; ++c) {
      const std::optional<std::size_t> column = l == 0 && c == 0 ? n_column : columns.loads[l][c];
      if (!column || trimmed(cell_at(*column)).empty()) continue;
      const auto value = read_load_value(columns.names[*column], cell_at(*column));
      if (const auto* problem = std::get_if<LoadProblem>(&value)) {
        return fail(problem->chinese, problem->english);
      }
      (c == 0 ? load.N : c == 1 ? load.Mx : load.My) = std::get<double>(value);
      given = true;
    }
    if (!given) continue;
    if (l == 0 && load.N > 0) compression = load.N;
    loads_.push_back(load);
  }

  pairs_.clear();
  bool any = false;
  for (std::size_t k = 0; k < columns.reinforcement.size(); ++k) {
    if (!columns.reinforcement[k]) continue;
    if (k == static_cast<std::size_t>(RcKey::N) && columns.has_loads) continue;
    const std::string_view value = cell_at(*columns.reinforcement[k]);
    any = any || !trimmed(value).empty();
    pairs_.push_back({columns.names[*columns.reinforcement[k]], value, static_cast<RcKey>(k)});
  }
  if (!any && loads_.empty()) return;  // a row without reinforcement
  ReadReinforcement read = read_reinforcement(pairs_);
  if (!read.problems.empty()) {
    // Every wrong cell at once: put right one by one, a row showed the next
    // only after each fix.
    std::string chinese, english;
    for (const ReinforcementProblem& p : read.problems) {
      chinese += p.chinese;
      if (!english.empty()) english += "; ";
      english += p.english;
    }
    return fail(std::move(chinese), std::move(english));
  }
  if (compression) read.input.N = compression;
  if (!section_ok()) return;

  const std::optional<SectionConcrete> concrete =
      is_polygon_ ? concrete_of(polygon_) : concrete_of(*shape_, evaluation_);
  if (!concrete) return;  // inputs that describe no real section: warning says so
  reinforce(*concrete, read.input, reinforced_);
  reinforced_given_ = true;
  const AxialResults& r = reinforced_.reinforcement.results;
  for (std::size_t i = 0; i < kAxialLines.size(); ++i) {
    const std::optional<double>& value = r.*kAxialLines[i].member;
    axial_[i] = value && std::isfinite(*value) ? number_text(*value) : NumberText{};
  }
  findings_.clear();
  for (const AxialFinding& f : r.findings) {
    if (!findings_.empty()) findings_ += "; ";
    append_english_text(findings_, f);
  }
  const auto bars_column = columns.reinforcement[static_cast<std::size_t>(RcKey::Bars)];
  // Both arms views: a std::string and a literal would make a temporary string.
  const std::string_view bars_name =
      bars_column ? std::string_view(columns.names[*bars_column]) : std::string_view("bars");
  if (const auto& refused = reinforced_.reinforcement.refused) {
    return fail(chinese_text(*refused, bars_name), english_text(*refused, bars_name));
  }
  if (loads_.empty()) return;
  auto section = capacity_section(reinforced_, *concrete, read.input);
  if (const auto* problem = std::get_if<CapacityProblem>(&section)) {
    return fail(problem->chinese, problem->english);
  }
  auto check = std::get<CapacitySection>(section).check(loads_);
  if (const auto* refusal = std::get_if<CapacityRefusal>(&check)) {
    const std::string why = describe(*refusal);
    return fail(why, why);
  }
  capacity_ = std::get<CapacityCheck>(std::move(check));
  const double governing = capacity_->loads[capacity_->governing].ratio;
  ratio_ = std::isfinite(governing) ? std::string(number_text(governing).text()) : "inf";
  governing_ = std::to_string(capacity_->governing + 1);
}

std::optional<double> ScheduleRow::ratio() const {
  if (!capacity_ || capacity_->loads.empty()) return std::nullopt;
  return capacity_->loads[capacity_->governing].ratio;
}

std::string_view ScheduleRow::cell(std::size_t column) const {
  if (column == kJgj149Column) return jgj149_;
  if (column == kWarningColumn) return warning_;
  if (column == kErrorColumn) return error_;
  if (column >= kAxialColumn && column < kJgj149Column) {
    if (!reinforced_given_) return "";
    if (column < kFindingsColumn) return axial_[column - kAxialColumn].text();
    if (column == kFindingsColumn) return findings_;
    if (!capacity_) return "";
    return column == kRatioColumn ? std::string_view(ratio_) : std::string_view(governing_);
  }
  if (!section_ok()) return "";
  if (is_polygon_) {
    return column < kResults.size() ? polygon_.results[column].text()
                                    : extended_[column - kResults.size()].text();
  }
  if (column < kResults.size()) return fields_.text(kResults[column].field);
  if (!evaluation_.properties) return "";
  return extended_[column - kResults.size()].text();
}

bool ScheduleColumns::holds_numbers(std::size_t column) const {
  std::size_t result = kResultColumnCount;
  if (column >= count) {
    result = appended[column - count];
  } else if (cells[column].role == ColumnRole::Result) {
    result = cells[column].index;
  }
  return result < kFindingsColumn || result == kRatioColumn || result == kGoverningColumn;
}

std::string_view ScheduleRow::output_cell(const ScheduleColumns& columns,
                                          std::span<const std::string> cells,
                                          std::size_t column) const {
  if (column >= columns.count) return cell(columns.appended[column - columns.count]);
  if (columns.cells[column].role == ColumnRole::Result) return cell(columns.cells[column].index);
  return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
}

}  // namespace kolbrant
