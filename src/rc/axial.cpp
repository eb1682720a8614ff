#include "rc/axial.h"

#include <algorithm>

#include "rc/rc_text.h"

namespace kolbrant {

namespace {

constexpr double kMm2PerM2 = 1e6;
constexpr double kMmPerM = 1000;
constexpr double kNPerKN = 1000;

}  // namespace

std::optional<double> stability_factor(double l0_i) {
  if (!(l0_i <= kStability.back().l0_i)) return std::nullopt;
  if (l0_i <= kStability.front().l0_i) return kStability.front().phi;
  const auto above =
      std::ranges::find_if(kStability, [&](const StabilityRow& r) { return r.l0_i >= l0_i; });
  const StabilityRow& hi = *above;
  const StabilityRow& lo = *(above - 1);
  return lo.phi + (hi.phi - lo.phi) * ((l0_i - lo.l0_i) / (hi.l0_i - lo.l0_i));
}

std::optional<double> minimum_ratio(const SteelGrade& steel, const ConcreteGrade& concrete) {
  const auto row =
      std::ranges::find(kMinimumRatio, steel.strength_class, &MinimumRatioRow::strength_class);
  if (row == kMinimumRatio.end()) return std::nullopt;
  const double addition = concrete.fcu_k >= kHighStrengthFrom ? kHighStrengthAddition : 0.0;
  return row->percent + addition;
}

double effective_length_factor(StoreyKind storey) {
  return std::ranges::find(kCastInPlaceFrame, storey, &EffectiveLengthRow::storey)->factor;
}

void axial_results(double area, double i_min, const ReinforcementInput& input,
                   std::span<const Bar> bars, AxialResults& out) {
  std::vector<AxialFinding> findings = std::move(out.findings);
  findings.clear();
  out = AxialResults{};
  const double A = area * kMm2PerM2;  // mm²

  if (input.rule && !input.cover_given) {
    findings.push_back({AxialCheck::DefaultCover, true, input.cover});
  }
  if (!bars.empty()) {
    const double As = bar_area(bars) * kMm2PerM2;
    const double rho = As / A * 100;
    out.As = As;
    out.rho = rho;
    if (input.steel && input.concrete) {
      if (const auto rho_min = minimum_ratio(*input.steel, *input.concrete)) {
        out.rho_min = rho_min;
        findings.push_back({AxialCheck::MinimumRatio, rho >= *rho_min, rho, *rho_min});
      } else {
        findings.push_back({AxialCheck::NoMinimumRatio});
      }
    }
    out.rho_max = kMaximumRatio;
    findings.push_back({AxialCheck::MaximumRatio, rho <= kMaximumRatio, rho, kMaximumRatio});
  }

  if (input.N && input.concrete) {
    out.muN = *input.N * kNPerKN / (input.concrete->fc * A);
    if (*out.muN > kMuNUnitHint) {
      findings.push_back({AxialCheck::ForceUnit, true, *out.muN, kMuNUnitHint});
    }
  }
  if (input.muN_limit) {
    out.muN_limit = input.muN_limit;
    findings.push_back({AxialCheck::UserMuNLimit, true, *input.muN_limit});
    if (out.muN) {
      findings.push_back(
          {AxialCheck::AxialRatio, *out.muN <= *input.muN_limit, *out.muN, *input.muN_limit});
    }
  } else if (input.seismic_grade || input.system) {
    findings.push_back({AxialCheck::NoMuNLimit});
  }

  if (input.l0) {
    out.l0 = input.l0;
  } else if (input.H && input.storey) {
    const double factor = effective_length_factor(*input.storey);
    out.l0 = factor * *input.H;
    findings.push_back({AxialCheck::LengthFromHeight, true, *out.l0, factor});
  }
  if (out.l0) {
    const double l0_i = *out.l0 / (i_min * kMmPerM);
    out.l0_i = l0_i;
    if (l0_i < 1) findings.push_back({AxialCheck::LengthUnit, true, *out.l0, i_min * kMmPerM});
    out.phi = stability_factor(l0_i);
    if (!out.phi) {
      findings.push_back({AxialCheck::BeyondTable, true, l0_i, kStability.back().l0_i});
    }
  }

  if (out.phi && input.concrete && input.steel && out.As) {
    std::optional<double> fy_c;
    if (input.fy_c) {
      fy_c = input.fy_c;
      findings.push_back({AxialCheck::UserFyC, true, *input.fy_c});
    } else if (input.steel->fy_c_holds_in_axial_members) {
      fy_c = input.steel->fy_c;
    } else {
      findings.push_back({AxialCheck::NoAxialFyC});
    }
    if (fy_c) {
      const double As = *out.As;
      const bool net = *out.rho > kNetAreaAbove;
      const double concrete_area = net ? A - As : A;
      if (net) findings.push_back({AxialCheck::NetArea, true, *out.rho, kNetAreaAbove});
      const double Nu =
          0.9 * *out.phi * (input.concrete->fc * concrete_area + *fy_c * As) / kNPerKN;
      out.Nu = Nu;
      if (input.N) {
        out.N_Nu = *input.N / Nu;
        findings.push_back({AxialCheck::Capacity, *input.N <= Nu, *input.N, Nu});
      }
    }
  }
  out.findings = std::move(findings);
}

void evaluate_reinforcement(const SectionGeometry& geometry, double area, double i_min,
                            const ReinforcementInput& input, ReinforcementEvaluation& out) {
  out.refused.reset();
  out.bars.clear();
  if (input.rule) {
    out.refused = lay_out_bars(geometry, {input.rule->count, input.rule->diameter / kMmPerM},
                               input.cover / kMmPerM, out.bars);
  } else if (!input.bar_list.empty()) {
    const SectionPoint origin = drawing_origin(geometry);
    for (const ListedBar& b : input.bar_list) {
      out.bars.push_back(bar_from_drawing(origin, b.u, b.v, b.diameter));
    }
    out.refused = check_bars(geometry, out.bars);
    if (out.refused) out.bars.clear();
  }
  axial_results(area, i_min, input, out.bars, out.results);
}

ReinforcementEvaluation evaluate_reinforcement(const SectionGeometry& geometry, double area,
                                               double i_min, const ReinforcementInput& input) {
  ReinforcementEvaluation out;
  evaluate_reinforcement(geometry, area, i_min, input, out);
  return out;
}

namespace {

std::string ratio(double v) { return rc_text::number(v, 3); }
std::string kn(double v) { return rc_text::number(v, 6); }

constexpr const char* kMinimumClause = "GB 50010-2010 表 8.5.1";
constexpr const char* kMaximumClause = "GB 50010-2010 第 9.3.1 条";
constexpr const char* kCapacityClause = "GB 50010-2010 第 6.2.15 条";

}  // namespace

std::string chinese_text(const AxialFinding& f) {
  const std::string verdict = f.holds ? "满足" : "不满足";
  switch (f.check) {
    case AxialCheck::MinimumRatio:
      return "全部纵筋配筋率 ρ = " + ratio(f.value) + " %，应 ≥ ρmin = " + ratio(f.limit) + " %：" +
             verdict + "（" + kMinimumClause + "）";
    case AxialCheck::NoMinimumRatio:
      return "300 MPa、335 MPa 级钢筋的最小配筋率未能核实来源（GB 50010-2010 表 8.5.1），未作检查";
    case AxialCheck::MaximumRatio:
      return "全部纵筋配筋率 ρ = " + ratio(f.value) + " %，不宜大于 " + ratio(f.limit) + " %：" +
             verdict + "（" + kMaximumClause + "）";
    case AxialCheck::AxialRatio:
      return "轴压比 μN = " + ratio(f.value) + "，应 ≤ " + ratio(f.limit) + "（用户给定的限值）：" +
             verdict;
    case AxialCheck::Capacity:
      return "N = " + kn(f.value) + " kN，应 ≤ Nu = " + kn(f.limit) + " kN：" + verdict + "（" +
             kCapacityClause + "）";
    case AxialCheck::NetArea:
      return "ρ = " + ratio(f.value) + " % 大于 " + ratio(f.limit) +
             " %，Nu 中以 A − As′ 代替 A（" + kCapacityClause + "）";
    case AxialCheck::UserMuNLimit:
      return "轴压比限值 " + ratio(f.value) +
             " 取用户给定值（JGJ 149-2017 表 6.2.2 的限值未能核实来源，未录入）";
    case AxialCheck::NoMuNLimit:
      return "JGJ 149-2017 表 6.2.2 的轴压比限值未能核实来源，未录入：请给出“μN 限值”";
    case AxialCheck::UserFyC:
      return "Nu 中的 fy′ = " + kn(f.value) + " MPa 取用户给定值";
    case AxialCheck::NoAxialFyC:
      return "500 MPa 级钢筋用于轴心受压构件时的 fy′ 未能核实来源（GB 50010-2010 第 4.2.3 条），"
             "未计算 Nu：请以 fyc 给出";
    case AxialCheck::BeyondTable:
      return "l0/i = " + ratio(f.value) + " 超出 GB 50010-2010 表 6.2.15 的范围（≤ " +
             ratio(f.limit) + "），无 φ，未计算 Nu";
    case AxialCheck::LengthFromHeight:
      return "l0 = " + rc_text::number(f.limit, 3) + "·H = " + kn(f.value) +
             " mm（GB 50010-2010 表 6.2.20-2，现浇楼盖框架柱）";
    case AxialCheck::DefaultCover:
      return "as 取默认值 " + kn(f.value) + " mm";
    case AxialCheck::LengthUnit:
      return "l0 = " + kn(f.value) + " mm，小于截面最小回转半径 i = " + ratio(f.limit) +
             " mm：l0 以 mm 计，请核对其单位";
    case AxialCheck::ForceUnit:
      return "轴压比 μN = " + ratio(f.value) + "，大于 " + ratio(f.limit) +
             "：N 以 kN 计，请核对其单位";
  }
  return {};
}

void append_english_text(std::string& out, const AxialFinding& f) {
  // Appended piece by piece: a schedule writes these for every row.
  const auto ratio = [&](double v) { rc_text::append_number(out, v, 3); };
  const auto kn = [&](double v) { rc_text::append_number(out, v, 6); };
  // "NAME=VALUE", the comparison as it holds or not, "LIMIT", then the rest.
  const auto compared = [&](const char* name, const char* holds, const char* fails,
                            const char* rest, int digits) {
    out += name;
    rc_text::append_number(out, f.value, digits);
    out += f.holds ? holds : fails;
    rc_text::append_number(out, f.limit, digits);
    out += rest;
  };
  switch (f.check) {
    case AxialCheck::MinimumRatio:
      return compared("rho=", "%>=", "%<", "% (GB 50010 Table 8.5.1)", 3);
    case AxialCheck::NoMinimumRatio:
      out += "no rho_min: the row of 300 and 335 MPa bars (GB 50010 Table 8.5.1) is not tabulated";
      return;
    case AxialCheck::MaximumRatio:
      return compared("rho=", "%<=", "%>", "% (GB 50010 9.3.1)", 3);
    case AxialCheck::AxialRatio:
      return compared("muN=", "<=", ">", " (user's limit)", 3);
    case AxialCheck::Capacity:
      return compared("N=", "<=Nu=", ">Nu=", " kN (GB 50010 6.2.15)", 6);
    case AxialCheck::NetArea:
      out += "rho>";
      ratio(f.limit);
      out += "%: Nu with A-As' (GB 50010 6.2.15)";
      return;
    case AxialCheck::UserMuNLimit:
      out += "muN limit ";
      ratio(f.value);
      out += " is the user's (JGJ 149 Table 6.2.2 not tabulated)";
      return;
    case AxialCheck::NoMuNLimit:
      out += "no muN limit: JGJ 149 Table 6.2.2 is not tabulated; give muN_limit";
      return;
    case AxialCheck::UserFyC:
      out += "fy'=";
      kn(f.value);
      out += " MPa in Nu is the user's";
      return;
    case AxialCheck::NoAxialFyC:
      out += "no Nu: fy' of 500 MPa bars in axially loaded members is not tabulated; give fyc";
      return;
    case AxialCheck::BeyondTable:
      return compared("l0/i=", ">", ">", ": beyond GB 50010 Table 6.2.15, no phi", 3);
    case AxialCheck::LengthFromHeight:
      out += "l0=";
      ratio(f.limit);
      out += "*H=";
      kn(f.value);
      out += " mm (GB 50010 Table 6.2.20-2)";
      return;
    case AxialCheck::DefaultCover:
      out += "as=";
      kn(f.value);
      out += " mm by default";
      return;
    case AxialCheck::LengthUnit:
      return compared("l0=", " mm<i_min=", " mm<i_min=", " mm: l0 is in mm, check its unit", 3);
    case AxialCheck::ForceUnit:
      return compared("muN=", ">", ">", ": N is in kN, check its unit", 3);
  }
}

const AxialFinding* AxialResults::failing_check() const {
  const auto found = std::ranges::find_if(findings, [](const AxialFinding& f) { return !f.holds; });
  return found == findings.end() ? nullptr : &*found;
}

std::string english_text(const AxialFinding& f) {
  std::string out;
  append_english_text(out, f);
  return out;
}

}  // namespace kolbrant
