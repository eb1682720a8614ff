#include "cad/drawing_sections.h"

#include <algorithm>
#include <charconv>

#include "calc/field.h"
#include "calc/safe_text.h"

namespace kolbrant::cad {

namespace {

DrawingFault no_section(std::string chinese, std::string english) {
  return {DrawingFault::Kind::NoSection, {std::move(chinese), std::move(english)}};
}

// A schedule written on Windows names its drawings with backslashes
// (sub\柱1.dxf): where the path so written is none, they are folders.
std::filesystem::path drawing_path(const std::filesystem::path& folder, std::string_view file) {
  std::filesystem::path path = folder / file;
  if constexpr (std::filesystem::path::preferred_separator == '/') {
    std::error_code error;
    if (file.find('\\') != std::string_view::npos && !std::filesystem::exists(path, error)) {
      std::string slashed(file);
      std::ranges::replace(slashed, '\\', '/');
      if (std::filesystem::path other = folder / slashed; std::filesystem::exists(other, error)) {
        path = std::move(other);
      }
    }
  }
  return path;
}

// About the heap a drawing's loops and notes take, with its key.
std::size_t bytes_of(const std::variant<DrawingLoops, DrawingFault>& read, const std::string& key) {
  const auto text = [](const DxfMessage& m) { return m.chinese.capacity() + m.english.capacity(); };
  std::size_t bytes = sizeof(std::variant<DrawingLoops, DrawingFault>) + key.capacity();
  if (const auto* fault = std::get_if<DrawingFault>(&read)) return bytes + text(fault->message);
  const DrawingLoops& drawing = std::get<DrawingLoops>(read);
  bytes +=
      drawing.loops.loops.capacity() * sizeof(DxfLoop) + drawing.notes.capacity() * sizeof(DxfNote);
  for (const DxfLoop& loop : drawing.loops.loops) {
    bytes += loop.corners.capacity() * sizeof(SectionPoint) + loop.layer.capacity();
  }
  for (const DxfNote& note : drawing.notes) bytes += text(note.message);
  return bytes;
}

}  // namespace

std::optional<double> millimetres_per_unit(std::string_view unit) {
  constexpr std::pair<std::string_view, double> kUnits[] = {
      {"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}};
  for (const auto& [name, mm] : kUnits) {
    if (same_ignoring_case(unit, name)) return mm;
  }
  return std::nullopt;
}

std::variant<DrawingLoops, DrawingFault> drawing_loops(const std::filesystem::path& file,
                                                       std::optional<double> mm_per_unit) {
  auto read = read_dxf(file);
  if (auto* problem = std::get_if<DxfProblem>(&read)) {
    return DrawingFault{DrawingFault::Kind::Unreadable, std::move(problem->message)};
  }
  const DxfDrawing& drawing = std::get<DxfDrawing>(read);
  if (!mm_per_unit) mm_per_unit = drawing.units.mm_per_unit;
  if (!mm_per_unit) {
    return DrawingFault{
        DrawingFault::Kind::Units,
        {"图纸单位为" + drawing.units.name.chinese +
             "，程序不作换算：请给出单位（units=mm、cm、dm 或 m；柱表中为 units 列）",
         "the drawing's units are " + drawing.units.name.english +
             ", which are not converted: give units=mm, cm, dm or m"}};
  }
  LoopOptions options;
  options.mm_per_unit = *mm_per_unit;
  DrawingLoops out{find_loops(drawing, options), drawing.notes};
  for (DxfNote& note : out.loops.notes) out.notes.push_back(std::move(note));
  out.loops.notes.clear();
  return out;
}

std::variant<SectionGeometry, DrawingFault> chosen_section(const DxfLoops& loops,
                                                           const LoopChoice& choice) {
  if (loops.loops.empty()) {
    return no_section("图中没有闭合的轮廓", "the drawing has no closed loop");
  }
  std::optional<std::size_t> outer;
  if (choice.loop) {
    const std::size_t k = *choice.loop;
    if (k == 0 || k > loops.loops.size()) {
      return no_section("没有第 " + std::to_string(k) + " 个轮廓（共 " +
                            std::to_string(loops.loops.size()) + " 个）",
                        "there is no loop " + std::to_string(k) + " (the drawing has " +
                            std::to_string(loops.loops.size()) + ")");
    }
    outer = k - 1;
    const DxfLoop& loop = loops.loops[*outer];
    if (!choice.layer.empty() && !same_ignoring_case(loop.layer, choice.layer)) {
      return no_section(
          "第 " + std::to_string(k) + " 个轮廓不在图层“" + safe_text(choice.layer) + "”上",
          "loop " + std::to_string(k) + " is not on layer \"" + safe_text(choice.layer) + "\"");
    }
    if (loop.self_intersecting) {
      return no_section("第 " + std::to_string(k) + " 个轮廓自相交",
                        "loop " + std::to_string(k) + " crosses itself");
    }
  } else {
    outer = largest_loop(loops, choice.layer);
    if (!outer) {
      if (!choice.layer.empty()) {
        return no_section("图层“" + safe_text(choice.layer) + "”上没有不自相交的闭合轮廓",
                          "layer \"" + safe_text(choice.layer) +
                              "\" has no closed loop that does not cross itself");
      }
      return no_section("图中的闭合轮廓都自相交",
                        "every closed loop of the drawing crosses itself");
    }
  }
  Polygon polygon;
  for (std::size_t i : with_holes(loops, *outer)) {
    (i == *outer ? polygon.outer : polygon.holes.emplace_back()) = loops.loops[i].corners;
  }
  return SectionGeometry{{std::move(polygon)}, {}};
}

std::variant<DrawnSection, RowProblem> ScheduleDrawings::operator()(const DrawingRequest& request) {
  if (request.file.empty()) {
    return RowProblem{"file 列为空：应为 DXF 文件", "the file cell is empty: name the drawing"};
  }
  std::optional<std::size_t> loop;
  if (!request.loop.empty()) {
    std::size_t k = 0;
    const auto [end, error] =
        std::from_chars(request.loop.data(), request.loop.data() + request.loop.size(), k);
    if (error != std::errc{} || end != request.loop.data() + request.loop.size() || k == 0) {
      const std::string quoted = safe_text(request.loop);
      return RowProblem{"loop 列的“" + quoted + "”应为从 1 起的轮廓序号",
                        "loop: \"" + quoted + "\" must be a loop's number, counted from 1"};
    }
    loop = k;
  }
  std::optional<double> mm_per_unit;
  if (!request.units.empty()) {
    mm_per_unit = millimetres_per_unit(request.units);
    if (!mm_per_unit) {
      const std::string quoted = safe_text(request.units);
      return RowProblem{"units 列的“" + quoted + "”应为 mm、cm、dm 或 m",
                        "units: \"" + quoted + "\" must be mm, cm, dm or m"};
    }
  }
  const std::filesystem::path path = drawing_path(folder_, request.file);
  // One drawing however its path is spelt (./grid.dxf, sub/../grid.dxf).
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  const Read& found = read(
      path, (error ? path : canonical).string() + '\n' + std::to_string(mm_per_unit.value_or(0)),
      mm_per_unit);
  const std::string quoted = safe_text(request.file, kQuotedPath);
  if (const auto* fault = std::get_if<DrawingFault>(&found)) {
    return RowProblem{quoted + "：" + fault->message.chinese,
                      quoted + ": " + fault->message.english};
  }
  const DrawingLoops& drawing = std::get<DrawingLoops>(found);
  auto chosen = chosen_section(drawing.loops, {request.layer, loop});
  if (auto* fault = std::get_if<DrawingFault>(&chosen)) {
    return RowProblem{quoted + "：" + fault->message.chinese,
                      quoted + ": " + fault->message.english};
  }
  DrawnSection drawn{std::get<SectionGeometry>(std::move(chosen)), {}};
  for (const DxfNote& note : drawing.notes) {
    using enum DxfNote::Kind;
    if (note.kind == OpenEnds || note.kind == Duplicates || note.kind == ZeroLength ||
        note.kind == EncodingAssumed || note.kind == UndecodableNames) {
      continue;
    }
    RowProblem& notes = drawn.notes;
    notes.chinese += (notes.chinese.empty() ? "" : "；") + note.message.chinese;
    notes.english += (notes.english.empty() ? "" : "; ") + note.message.english;
  }
  return drawn;
}

const ScheduleDrawings::Read& ScheduleDrawings::read(const std::filesystem::path& path,
                                                     std::string key,
                                                     std::optional<double> mm_per_unit) {
  if (const auto found = by_key_.find(key); found != by_key_.end()) {
    kept_.splice(kept_.begin(), kept_, found->second);
    return found->second->read;
  }
  Read read = drawing_loops(path, mm_per_unit);
  const std::size_t bytes = bytes_of(read, key);
  kept_.push_front({std::move(key), std::move(read), bytes});
  by_key_.emplace(kept_.front().key, kept_.begin());
  bytes_ += bytes;
  // The least recently used go first, never the one just read.
  while (bytes_ > budget_ && kept_.size() > 1) {
    bytes_ -= kept_.back().bytes;
    by_key_.erase(kept_.back().key);
    kept_.pop_back();
  }
  return kept_.front().read;
}

}  // namespace kolbrant::cad
