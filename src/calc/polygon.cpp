#include "calc/polygon.h"

#include <algorithm>
#include <cmath>

#include "calc/evaluation.h"
#include "calc/field.h"
#include "calc/safe_text.h"
#include "calc/typed_inputs.h"
#include "calc/units.h"

namespace kolbrant {

namespace {

// The separators between numbers, ASCII and their full-width forms: a comma,
// a semicolon, blanks, the ideographic space.
std::size_t separator_at(std::string_view s, std::size_t i) {
  const char c = s[i];
  if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  for (std::string_view wide : {"\xEF\xBC\x8C", "\xEF\xBC\x9B", "\xE3\x80\x80"}) {  // ， ； 　
    if (s.substr(i, wide.size()) == wide) return wide.size();
  }
  return 0;
}

// "the outline" / "hole 2", as messages name ring 0 (the outline) and the holes.
std::string english_ring(std::size_t ring) {
  return ring == 0 ? "the outline" : "hole " + std::to_string(ring);
}
std::string chinese_ring(std::size_t ring) {
  return ring == 0 ? "外轮廓" : "孔 " + std::to_string(ring);
}

}  // namespace

bool names_polygon(std::string_view typed) { return same_ignoring_case(typed, kPolygonName); }

std::variant<Ring, CornerTextProblem> read_corners(std::string_view text) {
  std::vector<double> numbers;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t skip = separator_at(text, i)) {
      i += skip;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && separator_at(text, i) == 0) ++i;
    const std::string_view token = text.substr(start, i - start);
    const std::string corner = std::to_string(numbers.size() / 2 + 1);
    const auto read = read_number(token);
    if (const auto* failure = std::get_if<FailureCode>(&read)) {
      const std::string quoted = safe_text(token);
      if (*failure == FailureCode::Overflow) {
        return CornerTextProblem{
            "第 " + corner + " 个角点的“" + quoted + "”超出了双精度数的范围",
            "\"" + quoted + "\" (corner " + corner + ") is beyond the range of a double"};
      }
      return CornerTextProblem{
          "无法把第 " + corner + " 个角点的“" + quoted + "”读作数",
          "cannot read \"" + quoted + "\" (corner " + corner + ") as a number"};
    }
    numbers.push_back(std::get<double>(read));
  }
  if (numbers.empty()) return CornerTextProblem{"没有角点", "no corners"};
  if (numbers.size() % 2 != 0) {
    const std::string corner = std::to_string(numbers.size() / 2 + 1);
    return CornerTextProblem{"坐标个数为奇数：第 " + corner + " 个角点缺少 v",
                             "an odd count of coordinates: corner " + corner + " has no v"};
  }
  Ring ring;
  ring.reserve(numbers.size() / 2);
  for (std::size_t k = 0; k < numbers.size(); k += 2) ring.push_back({numbers[k], numbers[k + 1]});
  return ring;
}

PolygonEvaluation evaluate_polygon(const PolygonTexts& texts) {
  PolygonEvaluation e;
  Polygon mm;
  for (std::size_t r = 0; r <= texts.holes.size(); ++r) {
    auto read = read_corners(r == 0 ? texts.outline : texts.holes[r - 1]);
    if (const auto* problem = std::get_if<CornerTextProblem>(&read)) {
      e.chinese = chinese_ring(r) + "：" + problem->chinese;
      e.english = english_ring(r) + ": " + problem->english;
      return e;
    }
    (r == 0 ? mm.outer : mm.holes.emplace_back()) = std::get<Ring>(std::move(read));
  }
  return evaluate_polygon(SectionGeometry{{std::move(mm)}, {}});
}

PolygonEvaluation evaluate_polygon(SectionGeometry corners) {
  PolygonEvaluation e;
  corners.bars.clear();
  auto normal = checked(corners);
  if (const auto* problem = std::get_if<GeometryProblem>(&normal)) {
    e.chinese = problem->chinese;
    e.english = problem->english;
    return e;
  }
  e.millimetres = std::get<SectionGeometry>(std::move(normal));

  SectionGeometry m = e.millimetres;
  for (Polygon& polygon : m.polygons) {
    for (SectionPoint& c : polygon.outer) c = {metres(c.u), metres(c.v)};
    for (Ring& hole : polygon.holes) {
      for (SectionPoint& c : hole) c = {metres(c.u), metres(c.v)};
    }
  }
  std::optional<SectionProperties> p = properties_of(m);
  const EquivalentRectangle r = p ? equivalent_rectangle(*p) : EquivalentRectangle{0, 0};
  const double results[] = {
      p ? p->area : 0, p ? millimetres(p->u) : 0, p ? millimetres(p->v) : 0, p ? p->Ix : 0,
      p ? p->Iy : 0,   millimetres(r.b),          millimetres(r.h)};
  if (!p || !std::ranges::all_of(results, [](double v) { return std::isfinite(v); })) {
    e.chinese = "截面特性超出了双精度数的范围，请检查坐标";
    e.english = "the section's properties lie beyond the range of a double; check the coordinates";
    return e;
  }
  for (std::size_t i = 0; i < e.results.size(); ++i) e.results[i] = number_text(results[i]);
  e.properties = std::move(p);
  return e;
}

std::variant<PolygonTexts, std::string> read_polygon_arguments(
    std::span<const std::string_view> arguments) {
  PolygonTexts texts;
  bool outline = false;
  for (std::string_view arg : arguments) {
    const auto split = split_field_text(arg);
    if (const auto* what = std::get_if<std::string>(&split)) return *what;
    const auto [field, text] = std::get<FieldText>(split);
    if (same_ignoring_case(field, "outline")) {
      if (outline) return std::string("outline given twice");
      texts.outline = text;
      outline = true;
    } else if (same_ignoring_case(field, "hole")) {
      texts.holes.emplace_back(text);
    } else {
      return "unknown field " + safe_text(field) + " for shape polygon; fields: outline hole";
    }
  }
  if (!outline) return std::string("no outline given for shape polygon (outline=\"u,v u,v …\")");
  // A list that is no list of corners is a mistake in the command, as an
  // unknown field is; corners that make no section are a section that fails.
  for (std::size_t r = 0; r <= texts.holes.size(); ++r) {
    const auto read = read_corners(r == 0 ? texts.outline : texts.holes[r - 1]);
    if (const auto* problem = std::get_if<CornerTextProblem>(&read)) {
      return english_ring(r) + ": " + problem->english;
    }
  }
  return texts;
}

}  // namespace kolbrant
