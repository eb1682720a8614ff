#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rc/axial.h"

namespace kolbrant {

// The reinforcement and load inputs as users type them: keys on the command
// line (`concrete=C30 steel=HRB400 bars=12C20 N=2500 l0=3600`) and column
// names of a schedule (混凝土, 钢筋, 纵筋, N(kN), l0(mm)), read into one
// ReinforcementInput for every front end.

enum class RcKey {
  Concrete,      // concrete, 混凝土: C20 … C80
  Steel,         // steel, 钢筋: HPB300 … HRBF500
  Bars,          // bars, 纵筋: "12C20", or "u,v,d;u,v,d;…" in mm
  Cover,         // as: faces to bar centres, mm, for the rule
  N,             // N, N(kN): axial compression, kN
  L0,            // l0, l0(mm), 计算长度: effective length, mm
  H,             // H, H(mm), 层高: storey height, mm, for l0 by Table 6.2.20-2
  Storey,        // storey, 楼层: 底层 (ground) or 其余各层 (upper); in a schedule, whose
                 // 楼层 and storey columns name the storey itself, storey_kind or 楼层类别
  SeismicGrade,  // seismic_grade, 抗震等级: 一级 … 四级, 非抗震
  System,        // system, 结构体系: 框架, 框架-剪力墙
  MuNLimit,      // muN_limit, μN 限值: the user's limit of μN
  FyC,           // fyc, fyc(MPa): the user's fy′ for Nu, MPa
};

// A key's names: the Latin one, the Chinese one, the unit a column name may
// carry in parentheses ("N(kN)"), and others users write.
struct RcKeyNames {
  RcKey key;
  std::string_view latin;
  std::string_view chinese;
  std::string_view unit;  // "" for none
  std::array<std::string_view, 2> others = {};
};

// Latin names are matched in any case, except `as`, `N` and `H`, which must be
// written so: `As`, `n` and `h` name other things (a result column, a count,
// the equivalent rectangle's depth). `N` with its unit, "n(kN)", is the
// axial force in any case.
inline constexpr std::array<RcKeyNames, 12> kRcKeys = {{
    {RcKey::Concrete, "concrete", "混凝土", ""},
    {RcKey::Steel, "steel", "钢筋", ""},
    {RcKey::Bars, "bars", "纵筋", ""},
    {RcKey::Cover, "as", "as", "mm"},
    {RcKey::N, "N", "N", "kN", {"轴力"}},
    {RcKey::L0, "l0", "计算长度", "mm"},
    {RcKey::H, "H", "层高", "mm"},
    {RcKey::Storey, "storey", "楼层", "", {"storey_kind", "楼层类别"}},
    {RcKey::SeismicGrade, "seismic_grade", "抗震等级", ""},
    {RcKey::System, "system", "结构体系", ""},
    {RcKey::MuNLimit, "muN_limit", "μN 限值", "", {"μN限值", "µN 限值"}},
    {RcKey::FyC, "fyc", "fyc", "MPa"},
}};

const RcKeyNames& names_of(RcKey key);

// The key a command-line key or a column name means: one of its names, with
// or without its unit in parentheses (ASCII or full-width), blanks around.
// `wrong_unit` is set for a name of a key with another unit ("l0(m)"), which
// is no key: a front end refuses it rather than passing it through.
struct RcKeyLookup {
  std::optional<RcKey> key;
  bool wrong_unit = false;
};
RcKeyLookup rc_key_named(std::string_view typed);

// Why a value was refused: the key, and a sentence in each language naming
// the key as the user wrote it and what is wrong with the value.
struct ReinforcementProblem {
  std::optional<RcKey> key;  // none: the key itself names no input
  std::string chinese;
  std::string english;
};

// Reads one value into `input`. An empty text (blanks only) leaves the key
// not given, as an empty cell does. `written` is the key as the user wrote
// it, for the message. Accepted:
// - concrete and steel: the grade's name in any case (materials.h);
// - bars: a count and a diameter in mm, "12C20": the count, then ×, x, X, *,
//   a letter A … E in either case (the grade letters of a drawing, read only
//   as the separator: the grade is `steel`'s), Φ, φ, ϕ, ф, Ф, Ø, ø, ⌀ or
//   AutoCAD's %%130 … %%134, then the diameter; blanks between allowed. Or a
//   list "u,v,d;u,v,d;…" of centres and diameters in mm in the drawing's axes
//   (u right, v up, origin at the lower-left corner of the outline's box);
// - numbers as number_text reads them (full-width digits too), finite and
//   above 0; a count a whole number from 1 to kMostBars;
// - storey: 底层 or ground, 其余各层 or upper; seismic_grade: 一级 … 四级 or
//   1 … 4, 非抗震 or none; system: 框架 or frame, 框架-剪力墙 or frame-wall.
std::optional<ReinforcementProblem> read_value(RcKey key, std::string_view written,
                                               std::string_view text, ReinforcementInput& input);

// The most bars a rule may ask for.
inline constexpr int kMostBars = 1000;

// The keys together: l0 or H but not both, H with its storey and the storey
// with its H. The first problem found.
std::optional<ReinforcementProblem> check_together(const ReinforcementInput& input);

// A key as written and its value, as a command line or a row gives them;
// with the key it names where the caller knows it already (a schedule's
// column, looked up once for every row).
struct RcPair {
  std::string_view key;
  std::string_view value;
  std::optional<RcKey> known = std::nullopt;
};

// Reads every pair, then checks them together: the input, and every problem
// in the order of the pairs (a key that names no reinforcement input, or one
// given twice, is a problem too).
struct ReadReinforcement {
  ReinforcementInput input;
  std::vector<ReinforcementProblem> problems;
};
ReadReinforcement read_reinforcement(std::span<const RcPair> pairs);

}  // namespace kolbrant
