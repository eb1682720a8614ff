#include "rc/reinforcement_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

#include "calc/field.h"
#include "calc/safe_text.h"
#include "procedure/number_text.h"
#include "rc/rc_text.h"

namespace kolbrant {

namespace {

std::string without_spaces(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

bool exact_case(RcKey key) { return key == RcKey::Cover || key == RcKey::N || key == RcKey::H; }

// With its unit, "n(kN)" can only be the axial force: n alone may be a
// count or the concrete's exponent, but no such thing is in kN.
bool names(const RcKeyNames& k, std::string_view name, bool with_unit) {
  const bool any_case = !exact_case(k.key) || (with_unit && k.key == RcKey::N);
  if (any_case ? same_ignoring_case(name, k.latin) : name == k.latin) return true;
  const std::string bare = without_spaces(name);
  if (bare == without_spaces(k.chinese)) return true;
  return std::ranges::any_of(k.others, [&](std::string_view other) {
    return !other.empty() && same_ignoring_case(bare, without_spaces(other));
  });
}

// The problem of a value, quoting what the user typed as a message can show it.
ReinforcementProblem problem(RcKey key, std::string_view written, std::string_view typed,
                             std::string_view chinese_why, std::string_view english_why) {
  const std::string name = safe_text(written);
  const std::string text = safe_text(typed);
  return {key, name + " 中的“" + text + "”" + std::string(chinese_why),
          name + ": \"" + text + "\" " + std::string(english_why)};
}

// A finite number above 0, or why not.
std::variant<double, ReinforcementProblem> positive(RcKey key, std::string_view written,
                                                    std::string_view typed) {
  const auto read = read_number(typed);
  if (!std::holds_alternative<double>(read)) {
    return problem(key, written, typed, "不能读作数。", "cannot be read as a number");
  }
  const double v = std::get<double>(read);
  if (!std::isfinite(v) || v <= 0) {
    return problem(key, written, typed, "应为大于 0 的有限数。", "must be a finite number above 0");
  }
  return v;
}

// The separators of a count and a diameter, after the full-width forms are
// folded: ASCII, then UTF-8 signs, then AutoCAD's special-font codes.
constexpr std::string_view kSeparators[] = {
    "x",
    "X",
    "*",
    "A",
    "B",
    "C",
    "D",
    "E",
    "a",
    "b",
    "c",
    "d",
    "e",
    "\xC3\x97",      // × U+00D7
    "\xCE\xA6",      // Φ U+03A6
    "\xCF\x86",      // φ U+03C6
    "\xCF\x95",      // ϕ U+03D5
    "\xD1\x84",      // ф U+0444
    "\xD0\xA4",      // Ф U+0424
    "\xC3\x98",      // Ø U+00D8
    "\xC3\xB8",      // ø U+00F8
    "\xE2\x8C\x80",  // ⌀ U+2300
    "%%130",
    "%%131",
    "%%132",
    "%%133",
    "%%134",
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<ReinforcementProblem> read_rule(std::string_view written, std::string_view typed,
                                              std::string_view text, ReinforcementInput& input) {
  const auto bad = [&](std::string_view chinese, std::string_view english) {
    return problem(RcKey::Bars, written, typed, chinese, english);
  };
  if (text.find('+') != std::string_view::npos) {
    return bad("含有不同直径的几组钢筋，布筋规则只布置一种直径：请逐根给出钢筋（u,v,d;…）。",
               "holds groups of different diameters; the layout rule places one diameter: give "
               "the bars as a list (u,v,d;…)");
  }
  std::string_view rest = trimmed(text);
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  const std::string_view count_text = rest.substr(0, digits);
  rest = trimmed(rest.substr(digits));
  const auto separator =
      std::ranges::find_if(kSeparators, [&](std::string_view s) { return rest.starts_with(s); });
  if (count_text.empty() || separator == std::end(kSeparators)) {
    return bad("应为根数与直径（mm），如 12C20、12×20、12Φ20，或逐根的 u,v,d;…。",
               "must be a count and a diameter in mm, such as 12C20, 12x20 or 12Φ20, or a list "
               "u,v,d;…");
  }
  rest = trimmed(rest.substr(separator->size()));
  int count = 0;
  if (count_text.size() <= 4) {
    std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  }
  if (count < 1 || count > kMostBars) {
    return bad("的根数应为 1 至 " + std::to_string(kMostBars) + " 的整数。",
               "must have a count of 1 to " + std::to_string(kMostBars) + " bars");
  }
  const auto read = read_number(rest);
  const bool number = std::holds_alternative<double>(read);
  if (!number || !std::isfinite(std::get<double>(read)) || std::get<double>(read) <= 0) {
    return bad("的直径应为大于 0 的有限数（mm）。",
               "must have a diameter in mm that is a finite number above 0");
  }
  input.rule = BarCount{count, std::get<double>(read)};
  input.bar_list.clear();
  return std::nullopt;
}

std::optional<ReinforcementProblem> read_list(std::string_view written, std::string_view typed,
                                              std::string_view text, ReinforcementInput& input) {
  std::vector<ListedBar> bars;
  std::string_view rest = text;
  std::size_t entry = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view item = trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (item.empty()) continue;  // "…;" at the end, or ";;"
    ++entry;
    double values[3];
    std::size_t found = 0;
    std::string_view fields = item;
    bool readable = true;
    while (readable) {
      const std::size_t comma = fields.find(',');
      const std::string_view field = fields.substr(0, comma);
      const auto read = read_number(field);
      if (found == 3 || !std::holds_alternative<double>(read) ||
          !std::isfinite(std::get<double>(read))) {
        readable = false;
        break;
      }
      values[found++] = std::get<double>(read);
      if (comma == std::string_view::npos) break;
      fields = fields.substr(comma + 1);
    }
    const std::string n = std::to_string(entry);
    if (!readable || found != 3) {
      return problem(RcKey::Bars, written, typed,
                     "的第 " + n + " 根钢筋“" + safe_text(item) +
                         "”应为三个数 u,v,d（mm），各根之间以分号分隔。",
                     "has bar " + n + " \"" + safe_text(item) +
                         "\" that is not three numbers u,v,d in mm; bars are separated by "
                         "semicolons");
    }
    if (values[2] <= 0) {
      return problem(RcKey::Bars, written, typed, "的第 " + n + " 根钢筋直径应大于 0。",
                     "has bar " + n + " with a diameter that is not above 0");
    }
    bars.push_back({values[0], values[1], values[2]});
  }
  if (bars.empty()) {
    return problem(RcKey::Bars, written, typed, "中没有钢筋。", "lists no bar");
  }
  input.bar_list = std::move(bars);
  input.rule.reset();
  return std::nullopt;
}

// The value of a key that takes one of a few words.
template <typename Value, std::size_t Size>
std::optional<Value> word(std::string_view text,
                          const std::array<std::pair<std::string_view, Value>, Size>& words) {
  for (const auto& [w, v] : words) {
    if (same_ignoring_case(w, text)) return v;
  }
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, StoreyKind>, 4> kStoreys = {{
    {"底层", StoreyKind::Ground},
    {"ground", StoreyKind::Ground},
    {"其余各层", StoreyKind::Upper},
    {"upper", StoreyKind::Upper},
}};

constexpr std::array<std::pair<std::string_view, SeismicGrade>, 10> kGrades = {{
    {"一级", SeismicGrade::One},
    {"二级", SeismicGrade::Two},
    {"三级", SeismicGrade::Three},
    {"四级", SeismicGrade::Four},
    {"非抗震", SeismicGrade::None},
    {"1", SeismicGrade::One},
    {"2", SeismicGrade::Two},
    {"3", SeismicGrade::Three},
    {"4", SeismicGrade::Four},
    {"none", SeismicGrade::None},
}};

constexpr std::array<std::pair<std::string_view, StructuralSystem>, 6> kSystems = {{
    {"框架", StructuralSystem::Frame},
    {"框架结构", StructuralSystem::Frame},
    {"frame", StructuralSystem::Frame},
    {"框架-剪力墙", StructuralSystem::FrameShearWall},
    {"框架-剪力墙结构", StructuralSystem::FrameShearWall},
    {"frame-wall", StructuralSystem::FrameShearWall},
}};

}  // namespace

const RcKeyNames& names_of(RcKey key) { return *std::ranges::find(kRcKeys, key, &RcKeyNames::key); }

RcKeyLookup rc_key_named(std::string_view typed) {
  std::string text = rc_text::folded(typed);
  std::string unit;
  bool has_unit = false;
  if (!text.empty() && text.back() == ')') {
    const std::size_t open = text.rfind('(');
    if (open != std::string::npos) {
      unit = rc_text::folded(std::string_view(text).substr(open + 1, text.size() - open - 2));
      text = rc_text::folded(std::string_view(text).substr(0, open));
      has_unit = true;
    }
  }
  for (const RcKeyNames& k : kRcKeys) {
    if (!names(k, text, has_unit)) continue;
    if (has_unit && (k.unit.empty() || !same_ignoring_case(unit, k.unit))) {
      return {std::nullopt, true};
    }
    return {k.key, false};
  }
  return {};
}

std::optional<ReinforcementProblem> read_value(RcKey key, std::string_view written,
                                               std::string_view typed, ReinforcementInput& input) {
  std::string storage;
  const std::string_view text = rc_text::folded(typed, storage);
  if (text.empty()) return std::nullopt;
  const auto number = [&](std::optional<double>& into) -> std::optional<ReinforcementProblem> {
    auto v = positive(key, written, text);
    if (auto* p = std::get_if<ReinforcementProblem>(&v)) return std::move(*p);
    into = std::get<double>(v);
    return std::nullopt;
  };
  switch (key) {
    case RcKey::Concrete:
      input.concrete = concrete_grade(text);
      if (!input.concrete) {
        return problem(key, written, typed,
                       "不是 GB 50010-2010 的混凝土强度等级（C20 … C80，每级 5）。",
                       "is no concrete grade of GB 50010-2010 (C20 … C80 in steps of 5)");
      }
      return std::nullopt;
    case RcKey::Steel:
      input.steel = steel_grade(text);
      if (!input.steel) {
        return problem(key, written, typed,
                       "不是 GB 50010-2010 表 4.2.3-1 的钢筋牌号（HPB300、HRB335、HRB400、HRBF400、"
                       "RRB400、HRB500、HRBF500）。",
                       "is no bar grade of GB 50010-2010 Table 4.2.3-1 (HPB300, HRB335, HRB400, "
                       "HRBF400, RRB400, HRB500, HRBF500)");
      }
      return std::nullopt;
    case RcKey::Bars:
      if (text.find(',') != std::string_view::npos || text.find(';') != std::string_view::npos) {
        return read_list(written, typed, text, input);
      }
      return read_rule(written, typed, text, input);
    case RcKey::Cover: {
      std::optional<double> cover;
      if (auto p = number(cover)) return p;
      input.cover = *cover;
      input.cover_given = true;
      return std::nullopt;
    }
    case RcKey::N:
      return number(input.N);
    case RcKey::L0:
      return number(input.l0);
    case RcKey::H:
      return number(input.H);
    case RcKey::MuNLimit:
      return number(input.muN_limit);
    case RcKey::FyC:
      return number(input.fy_c);
    case RcKey::Storey:
      input.storey = word(text, kStoreys);
      if (!input.storey) {
        return problem(key, written, typed, "应为“底层”或“其余各层”。",
                       "must be 底层 (ground) or 其余各层 (upper)");
      }
      return std::nullopt;
    case RcKey::SeismicGrade:
      input.seismic_grade = word(text, kGrades);
      if (!input.seismic_grade) {
        return problem(key, written, typed, "应为一级、二级、三级、四级或非抗震。",
                       "must be 一级 … 四级 (1 … 4) or 非抗震 (none)");
      }
      return std::nullopt;
    case RcKey::System:
      input.system = word(text, kSystems);
      if (!input.system) {
        return problem(key, written, typed, "应为“框架”或“框架-剪力墙”。",
                       "must be 框架 (frame) or 框架-剪力墙 (frame-wall)");
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ReinforcementProblem> check_together(const ReinforcementInput& input) {
  if (input.l0 && input.H) {
    return ReinforcementProblem{RcKey::H,
                                "l0 与 H 只能给出其一：l0 直接给出计算长度，H 按层高求 l0。",
                                "give l0 or H, not both: l0 is the effective length, H the "
                                "storey height it is found from"};
  }
  if (input.H && !input.storey) {
    return ReinforcementProblem{RcKey::Storey,
                                "由层高 H 求 l0 需要楼层类别（storey，柱表中为 楼层类别 或 "
                                "storey_kind）：底层或其余各层。",
                                "H needs the kind of storey (storey; in a schedule 楼层类别 or "
                                "storey_kind): 底层 ground or 其余各层 upper, to give l0"};
  }
  if (input.storey && !input.H) {
    return ReinforcementProblem{RcKey::H, "给出了楼层类别（storey），但没有层高 H。",
                                "the kind of storey is given without the storey height H"};
  }
  return std::nullopt;
}

ReadReinforcement read_reinforcement(std::span<const RcPair> pairs) {
  ReadReinforcement out;
  std::array<bool, kRcKeys.size()> seen{};
  for (const RcPair& pair : pairs) {
    const std::optional<RcKey> key = pair.known ? pair.known : rc_key_named(pair.key).key;
    if (!key) {
      const std::string name = safe_text(pair.key);
      out.problems.push_back({std::nullopt, "“" + name + "”不是配筋与荷载的输入项。",
                              "\"" + name + "\" is no reinforcement or load input"});
      continue;
    }
    if (seen[static_cast<std::size_t>(*key)]) {
      const std::string name = safe_text(pair.key);
      out.problems.push_back({key, name + " 重复给出。", name + " is given twice"});
      continue;
    }
    seen[static_cast<std::size_t>(*key)] = true;
    if (auto p = read_value(*key, pair.key, pair.value, out.input)) {
      out.problems.push_back(std::move(*p));
    }
  }
  if (out.problems.empty()) {
    if (auto p = check_together(out.input)) out.problems.push_back(std::move(*p));
  }
  return out;
}

}  // namespace kolbrant
