#include "cli/command.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "calc/evaluation_text.h"
#include "cli/batch.h"
#include "cli/exit_status.h"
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
  std::error_code ec;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, ec)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    console.err << "kolbrant-calc: cannot read " << printable(path) << '\n';
    return kExitMalformed;
  }
  return run_batch(file, path, console.out, console.err, console.err_is_terminal);
}

int run_one(std::span<const std::string_view> operands, bool trace, Console console) {
  if (operands.empty()) return usage_error(console.err, "no shape given");
  const Shape* shape = shape_named(operands.front());
  if (shape == nullptr) {
    return usage_error(
        console.err, "unknown shape " + printable(operands.front()) + "; shapes: " + shape_list());
  }
  std::vector<Typed> typed;
  for (std::string_view arg : operands.subspan(1)) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      return usage_error(console.err, "expected FIELD=TEXT, got " + printable(arg));
    }
    const std::string_view field_name = arg.substr(0, eq);
    const std::optional<Field> field = input_named(field_name);
    if (!field || !has_input(*shape, *field)) {
      std::string inputs;
      for (const Input& input : shape->inputs) inputs.append(" ").append(name(input.field));
      return usage_error(console.err, "unknown field " + printable(field_name) + " for shape " +
                                          std::string(shape->name) + "; fields:" + inputs);
    }
    for (const Typed& t : typed) {
      if (t.field == *field) {
        return usage_error(console.err, std::string(name(*field)) + " given twice");
      }
    }
    typed.push_back({*field, std::string(arg.substr(eq + 1))});
  }
  return run_single(*shape, typed, trace, console.out, console.err);
}

}  // namespace

std::string help_text() {
  return "kolbrant-calc：异形柱截面特性 / section properties of special-shaped columns\n"
         "\n"
         "用法 Usage:\n"
         "  kolbrant-calc SHAPE [FIELD=TEXT]...          一个截面 / one section\n"
         "  kolbrant-calc --trace SHAPE [FIELD=TEXT]...  计算中的每次字段写入 / every field write\n"
         "  kolbrant-calc --csv [FILE]                   CSV 柱表，缺省读标准输入 / a CSV schedule,"
         " standard input by default\n"
         "  kolbrant-calc --version                      显示版本 / the version\n"
         "\n"
         "SHAPE  " +
         shape_list() +
         "（不分大小写 / any case）\n"
         "FIELD  TL1 TL2 TL3 TT1 TT2 TT3 (mm)；未给出的取窗口默认值 / others keep the window's"
         " default\n"
         "CSV    列 columns: shape, TL1…TT3（缺列取默认值 / absent: default），其他列原样保留 /"
         " others passed through;\n"
         "       追加 then: A x y Ix Iy b h Ixy I1 I2 theta ix iy warning error\n"
         "\n"
         "符号 Signs: Ixy 取 u 向右、v 向上（按截面图）/ u to the right, v upwards as drawn;\n"
         "  theta 自 X 轴逆时针转到 I1 轴，单位度，(-90, 90] / degrees counter-clockwise from X to"
         " the I1 axis.\n"
         "\n"
         "退出状态 Exit status: 0 正常 ok; 1 用法错误 usage error; 3 计算失败 run-time failure;\n"
         "  --csv: 失败行数，最多 125 / the number of failed rows, at most 125;\n"
         "         2 文件格式错误或无法读取 / malformed or unreadable file (see standard error).\n";
}

int run(std::span<const std::string_view> args, Console console) {
  bool trace = false, csv = false;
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
  for (std::string_view arg : args) {
    if (arg == "--trace") {
      trace = true;
    } else if (arg == "--csv") {
      csv = true;
    } else if (is_option(arg)) {
      return usage_error(console.err, "unknown option " + printable(arg));
    } else {
      operands.push_back(arg);
    }
  }
  if (csv && trace) return usage_error(console.err, "--csv and --trace do not go together");
  return csv ? run_csv(operands, console) : run_one(operands, trace, console);
}

}  // namespace kolbrant::cli
