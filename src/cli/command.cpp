#include "cli/command.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>
#include <vector>

#include "calc/exit_status.h"
#include "calc/polygon.h"
#include "calc/safe_text.h"
#include "calc/schedule.h"
#include "calc/section_arguments.h"
#include "calc/typed_inputs.h"
#include "cli/batch.h"
#include "cli/dxf_export.h"
#include "cli/file_io.h"
#include "cli/from_dxf.h"
#include "cli/reinforced.h"
#include "cli/single.h"
#include "rc/load_input.h"
#include "rc/reinforced_section.h"
#include "rc/reinforcement_input.h"
#include "shapes/shapes.h"

namespace kolbrant::cli {

namespace {

int usage_error(std::ostream& err, const std::string& what) {
  err << "kolbrant-calc: " << what << " (see kolbrant-calc --help)\n";
  return kExitUsage;
}

bool is_option(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

int run_csv(std::span<const std::string_view> operands, Console console) {
  if (operands.size() > 1) return usage_error(console.err, "--csv takes one FILE at most");
  if (operands.empty() || operands.front() == "-") {
    return run_batch(console.in, "standard input", console.out, console.err, false);
  }
  const std::string path(operands.front());
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) {
    const std::error_code why(errno != 0 ? errno : ENOENT, std::generic_category());
    console.err << "kolbrant-calc: cannot read " << safe_text(path, kQuotedPath) << ": "
                << why.message() << '\n';
    return kExitMalformed;
  }
  FileInput buffer(file.get());
  std::istream in(&buffer);
  return run_batch(in, path, console.out, console.err, console.err_is_terminal,
                   std::filesystem::path(path).parent_path());
}

// What the command line asks for beyond one section's lines.
struct Modes {
  bool trace = false, capacity = false, interaction = false, list = false;
  std::optional<std::string_view> dxf, from_dxf;
};

// A section computed, whichever way it was given.
struct Computed {
  const Shape* shape = nullptr;  // a template's, with its fields and evaluation
  FieldStore fields;
  Evaluation evaluation;
  std::optional<PolygonEvaluation> polygon;  // a polygon's or a drawing's

  bool ok() const { return polygon ? polygon->ok() : evaluation.ok(); }
  std::optional<SectionConcrete> concrete() const {
    return polygon ? concrete_of(*polygon) : concrete_of(*shape, evaluation);
  }
};

// The section's lines, as without reinforcement; the status.
int print_section(const Computed& c, std::ostream& out, std::ostream& err) {
  return c.polygon ? print_polygon(*c.polygon, out, err)
                   : print_single(c.fields, c.evaluation, false, out, err);
}

int run_one(std::span<const std::string_view> operands, const Modes& modes, Console console) {
  const bool drawing = modes.from_dxf.has_value();
  if (!drawing && operands.empty()) return usage_error(console.err, "no shape given");
  const bool polygon = !drawing && names_polygon(operands.front());
  const Shape* shape = nullptr;
  if (!drawing && !polygon) {
    shape = shape_named(operands.front());
    if (shape == nullptr) {
      return usage_error(console.err, "unknown shape " + safe_text(operands.front()) +
                                          "; shapes: " + shape_list() + " polygon");
    }
  }
  if (modes.trace && shape == nullptr) {
    return usage_error(console.err,
                       "--trace lists the windows' own calculation, which a polygon has not");
  }
  const SectionKind kind = drawing   ? SectionKind::Drawing
                           : polygon ? SectionKind::Polygon
                                     : SectionKind::Template;
  auto sorted_arguments =
      sort_section_arguments(drawing ? operands : operands.subspan(1), kind,
                             {modes.capacity ? LoadKeys::All : LoadKeys::None, modes.interaction});
  if (const auto* what = std::get_if<std::string>(&sorted_arguments)) {
    return usage_error(console.err, *what);
  }
  SectionArguments& args = std::get<SectionArguments>(sorted_arguments);
  if (modes.capacity && args.loads.empty()) {
    return usage_error(console.err, "--capacity needs a load: N=… Mx=… My=… (kN, kN·m)");
  }
  const bool reinforced = args.reinforced() || modes.capacity || modes.interaction;
  if (modes.trace && reinforced) {
    return usage_error(console.err, "--trace takes no reinforcement or load");
  }
  auto read = read_reinforcement_and_loads(args);
  if (const auto* what = std::get_if<std::string>(&read)) return usage_error(console.err, *what);
  const auto& [rc_input, loads] = std::get<ReinforcementAndLoads>(read);

  Computed c;
  if (drawing) {
    auto section =
        drawing_section(*modes.from_dxf, args.section, modes.list, console.out, console.err);
    if (const int* status = std::get_if<int>(&section)) return *status;
    c.polygon = evaluate_polygon(std::get<SectionGeometry>(std::move(section)));
  } else if (polygon) {
    const auto texts = read_polygon_arguments(args.section);
    if (const auto* what = std::get_if<std::string>(&texts)) return usage_error(console.err, *what);
    c.polygon = evaluate_polygon(std::get<PolygonTexts>(texts));
  } else {
    const auto typed = read_typed_inputs(*shape, args.section);
    if (const auto* what = std::get_if<std::string>(&typed)) return usage_error(console.err, *what);
    c.shape = shape;
    c.fields = fields_with(*shape, std::get<std::vector<TypedInput>>(typed));
    if (modes.trace)
      return run_single(*shape, std::get<std::vector<TypedInput>>(typed), true, console.out,
                        console.err);
    c.evaluation = evaluate(*shape, c.fields);
  }

  const std::optional<SectionConcrete> concrete = reinforced ? c.concrete() : std::nullopt;
  ReinforcedSection with_bars;
  if (concrete) with_bars = reinforce(*concrete, rc_input);
  if (modes.dxf) {
    if (concrete && with_bars.reinforcement.refused) {
      console.err << "kolbrant-calc: " << english_text(*with_bars.reinforcement.refused)
                  << "; no drawing written\n";
      return kExitFailure;
    }
    const std::span<const Bar> bars = with_bars.geometry.bars;
    return c.polygon ? run_polygon_dxf(*modes.dxf, *c.polygon, bars, console.err)
                     : run_dxf(*modes.dxf, *shape, c.fields, c.evaluation, bars, console.err);
  }
  if (modes.capacity || modes.interaction) {
    if (!concrete) {  // the section's own failure, as its lines would report it
      std::ostringstream ignored;
      const int status = print_section(c, ignored, console.err);
      if (status != kExitOk) return status;
      console.err << "kolbrant-calc: the inputs describe no real section\n";
      return kExitFailure;
    }
    return modes.capacity
               ? run_capacity(with_bars, *concrete, rc_input, loads, console.out, console.err)
               : run_interaction(with_bars, *concrete, rc_input, args.angles, args.points,
                                 console.out, console.err);
  }
  const int status = print_section(c, console.out, console.err);
  if (status != kExitOk || !reinforced) return status;
  if (!concrete) {  // computed, but flawed: its warning said why
    console.err << "kolbrant-calc: no reinforcement results: the inputs describe no real section\n";
    return kExitFailure;
  }
  return print_reinforcement(with_bars, console.out, console.err);
}

}  // namespace

std::string help_text() {
  std::string results;
  for (std::size_t i = 0; i < kResultColumnCount; ++i) {
    results.append(" ").append(result_column_name(i));
  }
  return "kolbrant-calc：异形柱截面特性 / section properties of special-shaped columns\n"
         "\n"
         "用法 Usage:\n"
         "  kolbrant-calc SHAPE [FIELD=TEXT]...          一个截面 / one section\n"
         "  kolbrant-calc --trace SHAPE [FIELD=TEXT]...  计算中的每次字段写入 / every field write\n"
         "  kolbrant-calc --csv [FILE]                   CSV 柱表，缺省读标准输入 / a CSV schedule,"
         " standard input by default\n"
         "  kolbrant-calc --dxf FILE.dxf SHAPE [FIELD=TEXT]...  截面图 DXF（毫米）/ the section's"
         " drawing as DXF (mm)\n"
         "  kolbrant-calc [--dxf FILE.dxf] polygon outline=\"u,v u,v ...\" [hole=\"u,v ...\"]...  "
         "任意多边形截面 / any outline\n"
         "  kolbrant-calc SHAPE|polygon ... concrete=C30 steel=HRB400 bars=12C20 [as=40] [N=2500]"
         " [l0=3600]...\n"
         "                                               配筋与轴压 / reinforcement and axial"
         " load\n"
         "  kolbrant-calc --capacity SHAPE|polygon ... concrete= steel= [bars=] N= Mx= My="
         " [N= Mx= My=]...\n"
         "                                               正截面承载力验算 / the verdict for loads\n"
         "  kolbrant-calc --interaction SHAPE|polygon ... concrete= steel= [bars=] [angles=72]"
         " [points=40]\n"
         "                                               N-Mx-My 相关面 CSV / the interaction"
         " surface as CSV\n"
         "  kolbrant-calc [--dxf OUT.dxf|--capacity|--interaction] --from-dxf FILE.dxf"
         " [layer=NAME] [loop=N]\n"
         "                [units=mm|cm|dm|m] [KEY=TEXT]...   DXF 图中的截面 / a section from a"
         " drawing\n"
         "  kolbrant-calc --from-dxf FILE.dxf --list      列出闭合轮廓 / list its closed loops\n"
         "  kolbrant-calc --version                      显示版本 / the version\n"
         "\n"
         "输入 Inputs:\n"
         "  SHAPE  " +
         shape_list() +
         "（不分大小写 / any case）\n"
         "  FIELD  TL1 TL2 TL3 TT1 TT2 TT3 (mm)；未给出的取窗口默认值 / others keep the window's"
         " default\n"
         "  polygon  角点坐标（毫米），u 向右、v 向上 / corners in mm, u to the right, v upwards:\n"
         "         outline 外轮廓，hole 孔（可多个）/ the outline, each hole (any number)；\n"
         "         数之间用逗号或空格，两两为 u,v / numbers between commas or blanks, taken as u,v "
         "pairs；\n"
         "         任一方向皆可 / either way round. 不得自交、零面积，孔须在轮廓内且互不相交 /\n"
         "         no ring may cross itself or enclose no area; holes inside the outline, apart.\n"
         "         输出同模板截面；由直肢组成的外轮廓按其模板查肢 / the lines of a template "
         "section, an\n"
         "         outline of straight legs checked as its template in jgj149; x y 为形心的 u v"
         "（自坐标原点）/ the\n"
         "         centroid's u and v from the coordinates' origin; 各值为 15 "
         "位有效数字，不按窗口舍入 /\n"
         "         every value to 15 significant digits, not rounded as a window shows it; 无 "
         "--trace /\n"
         "         no --trace: a polygon has no window whose writes it could list.\n"
         "  配筋 reinforcement (任一截面之后 / after any section; 缺省者不算 / what is not given"
         " is not computed):\n"
         "         concrete 混凝土 C20...C80; steel 钢筋 HPB300 HRB335 HRB400 HRBF400 RRB400"
         " HRB500 HRBF500;\n"
         "         bars 纵筋 12C20 (也作 also 12x20 12Φ20: 根数与直径 mm / count and diameter,"
         " laid out by the\n"
         "         rule, README) 或 or \"u,v,d;u,v,d;...\" (mm, 自轮廓外框左下角 / from the lower"
         " left corner\n"
         "         of the outline's box); as 钢筋中心至边 / faces to bar centres, mm (40 if not"
         " given, said so);\n"
         "         N 轴压力 / axial compression, kN; l0 计算长度 / effective length, mm, 或 or H "
         "层高"
         " / storey\n"
         "         height, mm, with storey=底层|其余各层 (ground|upper); seismic_grade 抗震等级,"
         " system 结构体系;\n"
         "         muN_limit μN 限值 (用户给定 / the user's: JGJ 149 表 6.2.2 未录入 / not"
         " tabulated);\n"
         "         fyc fy′ (MPa) 用于 Nu / for Nu (500 MPa 级 / grades).\n"
         "         输出行 lines: As mm2, rho %, rho_min %, muN, muN_limit, l0_i, phi, Nu kN, N_Nu,"
         " then\n"
         "         finding<TAB>TEXT 每条结论 / each finding.\n"
         "  承载力 capacity (GB 50010-2010 6.2.1, 一般方法 / the general method): 受压为正 /"
         " compression positive;\n"
         "         N kN; Mx My kN·m 绕毛截面形心 / about the centroid of the gross section; u "
         "向右、v"
         " 向上 /\n"
         "         u right, v up: Mx = ∫σ·(v−vc)dA (正值上缘受压 / positive compresses the top),\n"
         "         My = ∫σ·(u−uc)dA (正值右缘受压 / positive compresses the right side).\n"
         "         每组荷载 N= Mx= My=，重复的键开始下一组，未给出的分量为 0 / each load N= Mx= "
         "My=,"
         " a key\n"
         "         repeated starts the next, a component not given is 0.\n"
         "         --capacity 输出 prints: N_max, N_min (kN); 每组 each load\n"
         "         load<TAB>N<TAB>Mx<TAB>My<TAB>Mu<TAB>alpha<TAB>ratio (Mu kN·m, alpha deg: "
         "中和轴方向"
         " / the\n"
         "         neutral axis's direction α; 轴压比验算时为空 / empty for a load taken against "
         "the"
         " axial\n"
         "         capacity); governing<TAB>K<TAB>ratio. ratio ≤ 1 满足 / holds.\n"
         "         --interaction CSV: alpha,eps_top,kappa,N,Mx,My (deg, -, 1/m, kN, kN·m, kN·m):"
         " 应变平面\n"
         "         (α, ε_top, κ), ε = ε_top − κ·(d_top − d), d = (u−uc)cos α + (v−vc)sin α;"
         " angles 个方向 /\n"
         "         directions over 360°, 各 points 个平面自纯拉至纯压 / planes each from pure "
         "tension"
         " to pure\n"
         "         compression.\n"
         "  --from-dxf 取最大的不自交闭合轮廓（或 layer= 图层上的、loop= 第 N 个），其内的轮廓为孔 "
         "/"
         " the\n"
         "         largest closed loop that does not cross itself (or the largest on layer=, or"
         " loop N as\n"
         "         --list counts them), the loops inside it its holes; 输出同 polygon / the lines "
         "of"
         " polygon,\n"
         "         x y 为图中坐标（毫米，换算单位后）/ the centroid in the drawing's coordinates, "
         "mm"
         " after\n"
         "         the unit conversion; units= 当图纸单位不是公制 / for a drawing whose units are "
         "not"
         " metric.\n"
         "  CSV    表头 header: shape（也可写作 also as 截面形状、形状）；输入列 inputs TL1…TT3，\n"
         "         也可写作 also as L1…T3 或 or L1(mm)，\n"
         "         不分大小写、可带空格 / any case, blanks around；缺列取默认值 / absent: the "
         "default；\n"
         "         像输入而不是的列名（T4、TL7、L1(cm)）是格式错误 / a name like an input that is"
         " none is an error；\n"
         "         其他列原样保留 / other columns pass through.\n"
         "         shape 为 polygon 的行取 outline 列及 hole、hole2、hole3…列 / a polygon's row "
         "takes\n"
         "         its corners from the outline column and the hole, hole2, hole3... columns "
         "(hole1 = hole);\n"
         "         其 jgj149 格按外轮廓的肢检查 / its jgj149 cell checks the outline's legs.\n"
         "         shape 为 dxf 的行取 file 列（相对于柱表的文件夹）及 layer、loop 列 / a dxf row "
         "reads\n"
         "         the drawing its file column names, relative to the schedule's folder, with"
         " its layer\n"
         "         and loop columns.\n"
         "         配筋列同上述键名（或其中文名，带单位如 N(kN)、l0(mm)）/ reinforcement columns "
         "named as\n"
         "         the keys above or in Chinese, with their units (N(kN), l0(mm)); 楼层类别 或 "
         "storey_kind\n"
         "         为楼层类别（楼层、storey 列为楼层本身）/ for the kind of storey (楼层 and "
         "storey "
         "are the\n"
         "         storey itself); 有配筋列时加 / they add As rho rho_min muN muN_limit l0_i phi "
         "Nu "
         "N_Nu findings.\n"
         "         荷载列 loads: N, Mx, My (kN, kN·m; 轴力, 弯矩Mx, 弯矩My), 更多组 N2 Mx2 My2, "
         "N3... /"
         " further\n"
         "         loads; 有弯矩列时加 / a moment column adds ratio (控制荷载的 / the governing "
         "load's) and\n"
         "         governing (其序号 / its number); N 为负（受拉）时不算 muN / a tension gives no "
         "muN.\n"
         "         无上述列的柱表照旧输出 / a schedule without them is written as before.\n"
         "         结果列 result columns:" +
         results +
         "；\n"
         "         已算过的文件（有 error 列）就地重算 / a computed file (one with an error column)"
         " is recomputed in place.\n"
         "         编码 UTF-8（可带 BOM）、UTF-16（按 BOM）或 GBK/GB18030，逗号或制表符分隔，\n"
         "         行尾 LF、CR LF 或 CR；输出照输入的编码、分隔符和行尾写出 / encodings UTF-8\n"
         "         (with or without a BOM), UTF-16 (by its BOM) or GBK/GB18030, comma- or\n"
         "         tab-separated, line ends LF, CR LF or CR: the output is written in the input's\n"
         "         encoding, delimiter and line ends (an input whose first characters beyond "
         "ASCII\n"
         "         come after a result with one, such as 对称, is written as UTF-8)；\n"
         "         每条记录最多 1 MiB、10000 格 / a record holds at most 1 MiB and 10000 cells.\n"
         "\n"
         "列 Columns: A m2; x y mm（窗口的量法 / as the window measures them）; Ix Iy Ixy I1 I2 "
         "m4;\n"
         "  b h 等效矩形 / equivalent rectangle, mm; theta deg; ix iy 回转半径 / radii of gyration,"
         " mm;\n"
         "  imin 最小回转半径 √(I2/A) / least radius of gyration, mm;\n"
         "  Wx_top Wx_bottom 绕 X 轴至上、下边缘的截面模量 / section moduli about X to the top and"
         " bottom fibres, m3;\n"
         "  Wy_left Wy_right 绕 Y 轴至左、右边缘 / about Y to the left and right fibres, m3;\n"
         "  jgj149 JGJ 149 肢的检查中不满足的项 / the leg checks that fail (t thickness, h length,"
         " h/t ratio,\n"
         "  mm), ok 全部满足 / all hold, not covered 不适用 / for I and channel; warning 输入不构成"
         "实际截面 /\n"
         "  the inputs describe no real section; error 失败 / the failure.\n"
         "\n"
         "符号 Signs: Ixy 取 u 向右、v 向上（按截面图）/ u to the right, v upwards as drawn;\n"
         "  theta 自 X 轴逆时针转到 I1 轴，单位度，(-90, 90] / degrees counter-clockwise from X to"
         " the I1 axis;\n"
         "  I1 = I2 时各轴皆为主轴，theta 为 0 / 0 when I1 = I2, every axis being principal.\n"
         "\n"
         "退出状态 Exit status:\n"
         "  0  全部算出 / every section computed\n"
         "  1  用法错误 / usage error; polygon: 坐标无法读取 / a list that is no list of corners;\n"
         "     配筋或荷载的值无法读取 / a reinforcement or load value that cannot be read\n"
         "  2  输入无法读取或格式错误，或内存不足 / the input could not be read or is malformed"
         " (standard error says where), or memory ran out;\n"
         "     --from-dxf: 文件不可读、不是 DXF、单位不换算 / a drawing that cannot be read, is no"
         " DXF, or\n"
         "     whose units are not converted\n"
         "  3  有截面计算失败 / one or more sections failed (--csv: \"N of M rows failed\" ends"
         " standard error);\n"
         "     钢筋无法布置 / bars that cannot be placed; --capacity 及 --csv: 有荷载不满足 / a "
         "load"
         " that does\n"
         "     not hold (ratio above 1, or a search that did not converge); --from-dxf: 无可用轮廓"
         " / no\n"
         "     loop that makes a section;\n"
         "     配筋验算不满足 / a check of the reinforcement that does not hold (rho, muN, N above"
         " Nu),\n"
         "     结果照常输出 / the results printed all the same;\n"
         "     polygon: 角点不构成截面 / corners that make no section;\n"
         "     --dxf: 也用于不构成实际截面的输入 / also inputs that describe no real section\n"
         "  4  无法写出结果 / the output could not be written\n";
}

namespace {

int run_command(std::span<const std::string_view> args, Console console) {
  bool csv = false;
  Modes modes;
  std::vector<std::string_view> operands;
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      console.out << help_text();
      return kExitOk;
    }
    if (arg == "--version") {
      console.out << "kolbrant-calc " KOLBRANT_VERSION "\n";
      return kExitOk;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--dxf" || arg == "--from-dxf") {
      // One file each: a second would silently take the first one's place.
      std::optional<std::string_view>& file = arg == "--dxf" ? modes.dxf : modes.from_dxf;
      if (i + 1 == args.size()) return usage_error(console.err, std::string(arg) + " needs a FILE");
      if (file) return usage_error(console.err, std::string(arg) + " is given twice");
      file = args[++i];
    } else if (arg == "--trace") {
      modes.trace = true;
    } else if (arg == "--capacity") {
      modes.capacity = true;
    } else if (arg == "--interaction") {
      modes.interaction = true;
    } else if (arg == "--list") {
      modes.list = true;
    } else if (arg == "--csv") {
      csv = true;
    } else if (is_option(arg)) {
      return usage_error(console.err, "unknown option " + safe_text(arg));
    } else {
      operands.push_back(arg);
    }
  }
  const int outputs =
      modes.trace + modes.capacity + modes.interaction + modes.dxf.has_value() + modes.list;
  if (csv && (outputs != 0 || modes.from_dxf)) {
    return usage_error(console.err, "--csv goes with no other option");
  }
  if (outputs > 1) {
    return usage_error(console.err,
                       "--trace, --capacity, --interaction, --dxf and --list exclude each other");
  }
  if (modes.list && !modes.from_dxf) return usage_error(console.err, "--list goes with --from-dxf");
  if (modes.from_dxf && modes.trace) {
    return usage_error(console.err,
                       "--trace lists the windows' own calculation, which a drawing has not");
  }
  return csv ? run_csv(operands, console) : run_one(operands, modes, console);
}

std::string reason(const std::system_error& e) {
  return e.code() == std::io_errc::stream ? "write error" : e.code().message();
}

}  // namespace

int run(std::span<const std::string_view> args, Console console) {
  const std::ios::iostate saved = console.out.exceptions();
  int status;
  // Every write and the final flush are checked: an error of the output
  // ends the run, never a silent loss.
  try {
    console.out.exceptions(saved | std::ios::badbit);
    status = run_command(args, console);
    console.out.flush();
  } catch (const std::system_error& e) {
    console.err << "kolbrant-calc: cannot write the output: " << reason(e) << '\n';
    status = kExitOutput;
  } catch (const std::bad_alloc&) {
    console.err << "kolbrant-calc: out of memory\n";
    status = kExitMalformed;
  }
  try {
    console.out.exceptions(saved);
  } catch (const std::ios::failure&) {  // the caller asked for it, and the output failed
  }
  return status;
}

}  // namespace kolbrant::cli
