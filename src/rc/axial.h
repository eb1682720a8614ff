#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rc/bars.h"
#include "rc/materials.h"
#include "section/geometry.h"

namespace kolbrant {

// A reinforced column under axial load: its reinforcement ratio against the
// limits, its axial compression ratio, and the axial capacity of a slender
// column, GB 50010-2010 (2015 edition) 6.2.15, 6.2.20, 8.5.1 and 9.3.1.

// Table 6.2.15, the l0/i column against φ (l0 the effective length, i the
// least radius of gyration of the section). φ checked against the issue that
// asked for it and a transcription of the table's φ column; each l0/i entry
// lies within 1 of its row's l0/b (8, 10, … 50) times √12, the radius of
// gyration of a rectangle b deep, which the tests check.
struct StabilityRow {
  double l0_i;
  double phi;
};
inline constexpr std::array<StabilityRow, 22> kStability = {{
    {28, 1.00},  {35, 0.98},  {42, 0.95},  {48, 0.92},  {55, 0.87},  {62, 0.81},
    {69, 0.75},  {76, 0.70},  {83, 0.65},  {90, 0.60},  {97, 0.56},  {104, 0.52},
    {111, 0.48}, {118, 0.44}, {125, 0.40}, {132, 0.36}, {139, 0.32}, {146, 0.29},
    {153, 0.26}, {160, 0.23}, {167, 0.21}, {174, 0.19},
}};

// φ for l0/i: 1 up to the table's first row, linear between its rows; none
// beyond its last row, which the table does not reach.
std::optional<double> stability_factor(double l0_i);

// Table 8.5.1: the least ratio of all longitudinal bars of a compression
// member, %: 400 MPa bars 0.55, 500 MPa bars 0.50, checked against a
// transcription of GB 55008-2021 Table 4.4.6, which took the clause over with
// the same values. The row of the 300 and 335 MPa bars could not be confirmed
// from a source and is left out: for them no ρmin is given, and a finding says
// why. Note 1 of the table, as the issue states it: 0.10 more with concrete of
// C60 and above.
struct MinimumRatioRow {
  SteelClass strength_class;
  double percent;
};
inline constexpr std::array<MinimumRatioRow, 2> kMinimumRatio = {{
    {SteelClass::MPa400, 0.55},
    {SteelClass::MPa500, 0.50},
}};
inline constexpr int kHighStrengthFrom = 60;           // fcu,k of C60
inline constexpr double kHighStrengthAddition = 0.10;  // %

// ρmin, %, for the steel and the concrete; none where the table has no row.
std::optional<double> minimum_ratio(const SteelGrade& steel, const ConcreteGrade& concrete);

// 9.3.1: all longitudinal bars of a column should not exceed 5 %.
inline constexpr double kMaximumRatio = 5.0;  // %

// 6.2.15: above 3 % the bars' area is taken off the concrete's in Nu.
inline constexpr double kNetAreaAbove = 3.0;  // %

// The storeys of a cast-in-place frame that Table 6.2.20-2 sets the effective
// length of a column for, as the issue states it: l0 = 1.0·H in the ground
// storey (H from the top of the foundation to the top of the first floor),
// 1.25·H in the others (H between the tops of two floors).
enum class StoreyKind { Ground, Upper };
struct EffectiveLengthRow {
  StoreyKind storey;
  double factor;
};
inline constexpr std::array<EffectiveLengthRow, 2> kCastInPlaceFrame = {{
    {StoreyKind::Ground, 1.0},
    {StoreyKind::Upper, 1.25},
}};
double effective_length_factor(StoreyKind storey);

// The seismic grade (抗震等级) and the structural system (结构体系), by which
// JGJ 149-2017 Table 6.2.2 limits μN. That table could not be confirmed from
// a source, so no limit is taken from it: the user gives the limit.
enum class SeismicGrade { One, Two, Three, Four, None };
enum class StructuralSystem { Frame, FrameShearWall };

// A count of bars of one diameter, as typed: "12C20".
struct BarCount {
  int count;
  double diameter;  // mm
};

// A bar as listed: its centre in the drawing's axes and its diameter, mm.
struct ListedBar {
  double u, v, diameter;
};

// Everything the reinforcement and load results are computed from, in the
// units the user types; a value not given leaves out the results that need it.
struct ReinforcementInput {
  const ConcreteGrade* concrete = nullptr;
  const SteelGrade* steel = nullptr;
  std::optional<BarCount> rule;      // bars by the layout rule …
  std::vector<ListedBar> bar_list;   // … or one by one; neither: no bars
  double cover = kDefaultCover;      // mm, `as`: faces to bar centres, for the rule
  bool cover_given = false;          // false: `as` took its default
  std::optional<double> N;           // kN, compression
  std::optional<double> l0;          // mm, given …
  std::optional<double> H;           // mm, … or from the storey height
  std::optional<StoreyKind> storey;  // with H
  std::optional<double> muN_limit;   // the user's limit of μN
  std::optional<double> fy_c;        // MPa, the user's fy′ for Nu
  std::optional<SeismicGrade> seismic_grade;
  std::optional<StructuralSystem> system;

  static constexpr double kDefaultCover = 40;
};

// A finding on the results: a check that holds or not, or a note on how a
// value was taken.
enum class AxialCheck {
  MinimumRatio,      // ρ ≥ ρmin (8.5.1)
  NoMinimumRatio,    // note: no ρmin tabulated for the bars' strength class
  MaximumRatio,      // ρ ≤ 5 % (9.3.1)
  AxialRatio,        // μN ≤ the user's limit
  Capacity,          // N ≤ Nu
  NetArea,           // note: ρ > 3 %, Nu with A − As′ (6.2.15)
  UserMuNLimit,      // note: the limit of μN is the user's
  NoMuNLimit,        // note: grade and system given, but no limit is tabulated
  UserFyC,           // note: fy′ in Nu is the user's
  NoAxialFyC,        // note: Nu left out, fy′ of a 500 MPa grade in axial members unknown
  BeyondTable,       // note: l0/i beyond Table 6.2.15, no φ and no Nu
  LengthFromHeight,  // note: l0 = factor·H (Table 6.2.20-2)
  DefaultCover,      // note: `as` took its default
  LengthUnit,        // note: l0 below i_min, no column's length: metres typed for mm?
  ForceUnit,         // note: μN above kMuNUnitHint, no column's load: N typed for kN?
};

// No column's effective length is shorter than its least radius of gyration,
// and no column carries ten times fc·A: beyond either, an input was most
// likely typed in the wrong unit (l0 in m, N in N), and a note says so. Not
// code values: bounds of what a column can be.
inline constexpr double kMuNUnitHint = 10;

struct AxialFinding {
  AxialCheck check;
  bool holds = true;  // for the notes, true
  double value = 0;   // what was found (ratio in %, μN, N in kN, l0 in mm …)
  double limit = 0;   // what it is held to, or the factor of a note
};

// The results, each only where its inputs were given; units as reported.
struct AxialResults {
  std::optional<double> As;         // mm², all bars
  std::optional<double> rho;        // %, As/A
  std::optional<double> rho_min;    // %, Table 8.5.1
  std::optional<double> rho_max;    // %, 9.3.1
  std::optional<double> muN;        // N/(fc·A), A the real area
  std::optional<double> muN_limit;  // the user's
  std::optional<double> l0;         // mm, given or from H
  std::optional<double> l0_i;       // l0/i_min
  std::optional<double> phi;        // Table 6.2.15
  std::optional<double> Nu;         // kN, 0.9·φ·(fc·A + fy′·As′)
  std::optional<double> N_Nu;
  std::vector<AxialFinding> findings;

  // The first check that does not hold (ρ below ρmin or above 5 %, μN above
  // its limit, N above Nu), or null: the column as given fails its code.
  const AxialFinding* failing_check() const;
};

// The results as lines of a report, in the order kolbrant-calc prints them,
// with their units and the labels the windows and the sheet give them.
struct AxialLine {
  std::string_view name;     // "rho"
  std::string_view unit;     // "%"; "-" for a pure number
  std::string_view chinese;  // "配筋率 ρ"
  std::optional<double> AxialResults::*member;
};
inline constexpr std::array<AxialLine, 9> kAxialLines = {{
    {"As", "mm2", "纵筋面积 As", &AxialResults::As},
    {"rho", "%", "配筋率 ρ", &AxialResults::rho},
    {"rho_min", "%", "最小配筋率 ρmin", &AxialResults::rho_min},
    {"muN", "-", "轴压比 μN", &AxialResults::muN},
    {"muN_limit", "-", "轴压比限值", &AxialResults::muN_limit},
    {"l0_i", "-", "长细比 l0/i", &AxialResults::l0_i},
    {"phi", "-", "稳定系数 φ", &AxialResults::phi},
    {"Nu", "kN", "轴压承载力 Nu", &AxialResults::Nu},
    {"N_Nu", "-", "N/Nu", &AxialResults::N_Nu},
}};

// The results for a section of `area` (m², the real area, never the equivalent
// rectangle's) and least radius of gyration `i_min` (m) with `bars` placed and
// checked (none: no bar results). Keeps `out`'s storage.
void axial_results(double area, double i_min, const ReinforcementInput& input,
                   std::span<const Bar> bars, AxialResults& out);

// Everything the reinforcement inputs give for a section: its bars and the
// results, or why the bars were refused.
struct ReinforcementEvaluation {
  std::vector<Bar> bars;              // m, in the geometry's axes; empty when refused
  std::optional<BarRefusal> refused;  // the bars' fault; the results then have no bar lines
  AxialResults results;
};

// The one entry for the front ends: lays out or places the bars in the checked
// geometry (metres), checks them and computes every result and finding, for a
// section of `area` (m²) and least radius of gyration `i_min` (m). Keeps
// `out`'s storage, so that a schedule allocates nothing per row.
void evaluate_reinforcement(const SectionGeometry& geometry, double area, double i_min,
                            const ReinforcementInput& input, ReinforcementEvaluation& out);
ReinforcementEvaluation evaluate_reinforcement(const SectionGeometry& geometry, double area,
                                               double i_min, const ReinforcementInput& input);

// The finding in Chinese, as the windows and the sheet show it:
// "配筋率 ρ = 1.09 %，应 ≥ 0.55 %：满足（GB 50010-2010 第 8.5.1 条）".
std::string chinese_text(const AxialFinding& f);

// The finding in English, for the command line and a schedule's cell:
// "rho=0.45%<0.55% (GB 50010 8.5.1)".
std::string english_text(const AxialFinding& f);
void append_english_text(std::string& out, const AxialFinding& f);

}  // namespace kolbrant
