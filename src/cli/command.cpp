#include "cli/command.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include "calc/exit_status.h"
#include "calc/polygon.h"
#include "calc/safe_text.h"
#include "calc/schedule.h"
#include "calc/typed_inputs.h"
#include "cli/batch.h"
#include "cli/dxf_export.h"
#include "cli/file_io.h"
#include "cli/single.h"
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
  return run_batch(in, path, console.out, console.err, console.err_is_terminal);
}

int run_one(std::span<const std::string_view> operands, bool trace,
            std::optional<std::string_view> dxf, Console console) {
  if (operands.empty()) return usage_error(console.err, "no shape given");
  if (names_polygon(operands.front())) {
    if (trace) {
      return usage_error(console.err,
                         "--trace lists the windows' own calculation, which a polygon has not");
    }
    const auto texts = read_polygon_arguments(operands.subspan(1));
    if (const auto* what = std::get_if<std::string>(&texts)) return usage_error(console.err, *what);
    if (dxf) return run_polygon_dxf(*dxf, std::get<PolygonTexts>(texts), console.err);
    return run_polygon(std::get<PolygonTexts>(texts), console.out, console.err);
  }
  const Shape* shape = shape_named(operands.front());
  if (shape == nullptr) {
    return usage_error(
        console.err, "unknown shape " + safe_text(operands.front()) + "; shapes: " + shape_list());
  }
  const auto typed = read_typed_inputs(*shape, operands.subspan(1));
  if (const auto* what = std::get_if<std::string>(&typed)) return usage_error(console.err, *what);
  const std::vector<TypedInput>& inputs = std::get<std::vector<TypedInput>>(typed);
  if (dxf) return run_dxf(*dxf, *shape, inputs, console.err);
  return run_single(*shape, inputs, trace, console.out, console.err);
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
         "         输出同模板截面，但无 jgj149 行（多边形无肢可查）/ the lines of a template "
         "section but\n"
         "         jgj149 (a polygon has no legs to check); x y 为形心的 u v（自坐标原点）/ the\n"
         "         centroid's u and v from the coordinates' origin; 各值为 15 "
         "位有效数字，不按窗口舍入 /\n"
         "         every value to 15 significant digits, not rounded as a window shows it; 无 "
         "--trace /\n"
         "         no --trace: a polygon has no window whose writes it could list.\n"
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
         "         其 jgj149 格为空 / its jgj149 cell stays empty.\n"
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
         "  1  用法错误 / usage error; polygon: 坐标无法读取 / a list that is no list of corners\n"
         "  2  输入无法读取或格式错误，或内存不足 / the input could not be read or is malformed"
         " (standard error says where), or memory ran out\n"
         "  3  有截面计算失败 / one or more sections failed (--csv: \"N of M rows failed\" ends"
         " standard error);\n"
         "     polygon: 角点不构成截面 / corners that make no section;\n"
         "     --dxf: 也用于不构成实际截面的输入 / also inputs that describe no real section\n"
         "  4  无法写出结果 / the output could not be written\n";
}

namespace {

int run_command(std::span<const std::string_view> args, Console console) {
  bool trace = false, csv = false;
  std::optional<std::string_view> dxf;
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
    if (arg == "--dxf") {
      if (i + 1 == args.size()) return usage_error(console.err, "--dxf needs a FILE");
      dxf = args[++i];
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--csv") {
      csv = true;
    } else if (is_option(arg)) {
      return usage_error(console.err, "unknown option " + safe_text(arg));
    } else {
      operands.push_back(arg);
    }
  }
  if (csv && trace) return usage_error(console.err, "--csv and --trace do not go together");
  if (dxf && (csv || trace)) {
    return usage_error(console.err, "--dxf goes with neither --csv nor --trace");
  }
  return csv ? run_csv(operands, console) : run_one(operands, trace, dxf, console);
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
