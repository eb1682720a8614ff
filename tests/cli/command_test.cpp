#include "cli/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "calc/evaluation.h"
#include "calc/exit_status.h"
#include "calc/schedule.h"
#include "run_calc.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant::cli {
namespace {

using enum Field;
using testing::fields_of;
using testing::lines_of;
using testing::run_calc;

// The trace of the command equals the write log of the core, for every shape
// built in: with the window defaults, and with the first input typed.
class TraceOfEveryShape : public ::testing::TestWithParam<const Shape*> {};

TEST_P(TraceOfEveryShape, EqualsTheWriteLogOfTheWindowsComputeProcedure) {
  const Shape& shape = *GetParam();
  const std::string first = std::string(name(shape.inputs.front().field)) + "=1.5E2";
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--trace", shape.name},
        std::vector<std::string_view>{"--trace", shape.name, first}}) {
    FieldStore fields = fields_of(shape);
    if (args.size() == 3) fields.set_text(shape.inputs.front().field, "1.5E2");
    const Outcome outcome = compute(shape, fields);
    std::vector<std::string> expected;
    for (const Write& w : fields.log())
      expected.push_back(std::string(name(w.field)) + "\t" + w.text);
    if (!outcome.ok()) {
      expected.push_back("error\t" + std::to_string(number(*outcome.failure)) + "\t" +
                         std::string(english_name(*outcome.failure)));
    }
    const testing::Ran ran = run_calc(args);
    EXPECT_EQ(lines_of(ran.out), expected) << args.size();
    EXPECT_EQ(ran.status, outcome.ok() ? kExitOk : kExitFailure);
  }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, TraceOfEveryShape, ::testing::ValuesIn(all_shapes()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(Trace, FailureEndsTheListingWithAnErrorLineAndExitStatus3) {
  const testing::Ran ran = run_calc({"--trace", "L", "TT1=0", "TT2=0"});
  EXPECT_EQ(ran.out, "A\t0\nerror\t6\toverflow\n");
  EXPECT_EQ(
      lines_of(ran.err),
      std::vector<std::string>{
          "kolbrant-calc: 6 overflow A: the area is 0 (zero thicknesses, or parts that cancel), "
          "so there is no centroid."});
  EXPECT_EQ(ran.status, kExitFailure);
}

// One result line per name: NAME<TAB>TEXT<TAB>UNIT.
std::map<std::string, std::string> results_of(const std::string& out) {
  std::map<std::string, std::string> texts;
  for (const std::string& line : lines_of(out)) {
    const std::size_t tab = line.find('\t');
    texts[line.substr(0, tab)] = line.substr(tab + 1, line.rfind('\t') - tab - 1);
  }
  return texts;
}

TEST(OneSection, PrintsTheWindowResultsThenTheExtendedPropertiesWithUnits) {
  const testing::Ran ran = run_calc({"l", "TL1=800", "tt2=250"});
  FieldStore window = fields_of(kLShape, {{TL1, "800"}, {TT2, "250"}});
  ASSERT_TRUE(compute(kLShape, window).ok());
  std::vector<std::string> names_and_units;
  for (const std::string& line : lines_of(ran.out)) {
    names_and_units.push_back(line.substr(0, line.find('\t')) + " " +
                              line.substr(line.rfind('\t') + 1));
  }
  EXPECT_EQ(names_and_units,
            (std::vector<std::string>{"A m2", "x mm", "y mm", "Ix m4", "Iy m4", "b mm", "h mm",
                                      "Ixy m4", "I1 m4", "I2 m4", "theta deg", "ix mm", "iy mm",
                                      "imin mm", "Wx_top m3", "Wx_bottom m3", "Wy_left m3",
                                      "Wy_right m3", "jgj149 "}));
  // L 800/600, T1 180 and T2 250: the horizontal leg is too thin and too slender.
  EXPECT_EQ(results_of(ran.out).at("jgj149"), "L1/T1 t=180<200; L1/T1 h/t=4.44>4 short-leg wall");
  const auto texts = results_of(ran.out);
  for (const Result& r : kResults)
    EXPECT_EQ(texts.at(std::string(name(r.field))), window.text(r.field));
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(ran.status, kExitOk);
}

// Published values, independent of our formulas, as printed; a shape not yet
// built is skipped.
struct Reference {
  const char* shape;
  std::vector<std::string_view> inputs;
  const char *A, *Ixy, *I1, *I2, *theta;
};

void PrintTo(const Reference& ref, std::ostream* os) { *os << ref.shape; }

// Half a unit in the last digit of a published figure: "2.363392e-6" gives 5e-13.
double half_unit(std::string_view figure) {
  const std::size_t e = figure.find_first_of("eE");
  const int exponent =
      e == std::string_view::npos ? 0 : std::stoi(std::string(figure.substr(e + 1)));
  const std::string_view mantissa = figure.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const auto decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

class PublishedSection : public ::testing::TestWithParam<Reference> {};

TEST_P(PublishedSection, MatchesItsAreaAndPrincipalAxes) {
  const Reference& ref = GetParam();
  if (shape_named(ref.shape) == nullptr) GTEST_SKIP() << ref.shape << " is not built yet";
  std::vector<std::string_view> args{ref.shape};
  args.insert(args.end(), ref.inputs.begin(), ref.inputs.end());
  const testing::Ran ran = run_calc(args);
  ASSERT_EQ(ran.status, kExitOk) << ran.err;
  const auto texts = results_of(ran.out);
  EXPECT_EQ(texts.at("A"), ref.A);
  const std::pair<const char*, const char*> figures[] = {
      {"Ixy", ref.Ixy}, {"I1", ref.I1}, {"I2", ref.I2}, {"theta", ref.theta}};
  for (const auto& [what, figure] : figures) {
    EXPECT_NEAR(std::stod(texts.at(what)), std::stod(figure), half_unit(figure)) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    References, PublishedSection,
    ::testing::Values(
        // Equal angle 100 × 100 × 8, arms going right and up; 45° by symmetry.
        Reference{"L",
                  {"TL1=100", "TL2=100", "TT1=8", "TT2=8"},
                  "0.001536",
                  "-8.81667e-7",
                  "2.363392e-6",
                  "6.000587e-7",
                  "45.000000000"},
        // Peery, Aircraft Structures, Ex. 7.2.1, top flange to the left, in mm.
        Reference{"Z",
                  {"TL1=600", "TL2=600", "TL3=1200", "TT1=200", "TT2=200", "TT3=200"},
                  "0.4",
                  "-0.024",
                  "0.0787169",
                  "0.00794972",
                  "21.3547"}),
    [](const auto& info) { return std::string(info.param.shape); });

TEST(OneSection, FlawedInputsWarnAndLeaveTheExtendedPropertiesEmpty) {
  const testing::Ran ran = run_calc({"L", "TL1=100"});
  const auto texts = results_of(ran.out);
  for (const Quantity& q : kExtended) EXPECT_EQ(texts.at(std::string(q.name)), "") << q.name;
  EXPECT_EQ(texts.at("A"), "0.0936");
  EXPECT_EQ(lines_of(ran.err), std::vector<std::string>{"kolbrant-calc: warning: T2 > L1: the "
                                                        "inputs describe no real section"});
  EXPECT_EQ(ran.status, kExitOk);
}

TEST(OneSection, RectangleWithoutTheVerticalArmHasAProductOfExactlyZero) {
  const testing::Ran ran = run_calc({"L", "TT2=0"});  // 600 wide, 180 deep
  const auto texts = results_of(ran.out);
  EXPECT_EQ(texts.at("Ixy"), "0");
  EXPECT_EQ(texts.at("theta"), "90");  // the strong axis is Y
  EXPECT_EQ(texts.at("I1"), "0.00324");
  EXPECT_EQ(texts.at("I2"), "0.0002916");
}

TEST(OneSection, RunTimeFailureExplainsItselfOnOneLineAndExitsWith3) {
  const testing::Ran ran = run_calc({"L", "TT1=abc"});
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(lines_of(ran.err),
            std::vector<std::string>{
                "kolbrant-calc: 13 type mismatch TT1: cannot read \"abc\" in T1(mm) as a number."});
  EXPECT_EQ(ran.status, kExitFailure);
}

TEST(Usage, MistakesInTheArgumentsGiveOneLineAndExitStatus1) {
  const std::vector<std::vector<std::string_view>> mistakes = {
      {},
      {"--frobnicate", "L"},
      {"-x"},
      {"Q"},
      {"--trace"},
      {"L", "TL3=5"},
      {"L", "A=5"},
      {"L", "TL1"},
      {"L", "=5"},
      {"L", "TL1=1", "tl1=2"},
      {"--csv", "--trace"},
      {"--csv", "a.csv", "b.csv"},
      {"polygon"},
      {"polygon", "outline=0,0 1,0 0,1", "TL1=5"},
      {"--trace", "polygon", "outline=0,0 1,0 0,1"},
  };
  for (const auto& args : mistakes) {
    const testing::Ran ran = run_calc(args);
    EXPECT_EQ(ran.status, kExitUsage) << ran.err;
    EXPECT_EQ(ran.out, "");
    ASSERT_EQ(lines_of(ran.err).size(), 1u) << ran.err;
    EXPECT_EQ(ran.err.rfind("kolbrant-calc: ", 0), 0u) << ran.err;
  }
  EXPECT_EQ(run_calc({"Q"}).err.find("unknown shape Q"), 15u);
}

TEST(Usage, HelpNamesEveryBuiltShapeAndTheSignConvention) {
  const testing::Ran ran = run_calc({"L", "--help"});
  EXPECT_EQ(ran.status, kExitOk);
  for (const Shape* shape : all_shapes()) {
    for (std::string_view n : names_of(*shape)) EXPECT_NE(ran.out.find(n), std::string::npos) << n;
  }
  EXPECT_NE(ran.out.find("u to the right, v upwards"), std::string::npos);
  EXPECT_NE(ran.out.find("counter-clockwise from X to the I1 axis"), std::string::npos);
}

TEST(Usage, VersionIsOneLineWithTheProgramAndItsNumber) {
  const testing::Ran ran = run_calc({"--version"});
  EXPECT_EQ(ran.status, kExitOk);
  EXPECT_TRUE(std::regex_match(ran.out, std::regex("kolbrant-calc [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << ran.out;
  EXPECT_EQ(ran.err, "");
}

// What the user typed reaches the terminal escaped and cut, whichever message
// quotes it.
TEST(Usage, MessagesQuoteTheUsersTextEscapedAndCut) {
  const std::string hostile = "\x1B]0;pwned\x07\xC2\x9B\xE2\x80\xAE\xFF" + std::string(10000, 'x');
  const std::string field = "TT1=" + hostile, option = "--" + hostile, shape_field = hostile + "=1";
  const std::vector<std::vector<std::string_view>> runs = {
      {hostile}, {"L", field}, {"L", hostile}, {"L", shape_field}, {option}, {"--csv", hostile}};
  for (const auto& args : runs) {
    const testing::Ran ran = run_calc(args);
    ASSERT_EQ(lines_of(ran.err).size(), 1u) << ran.err.substr(0, 100);
    EXPECT_EQ(std::ranges::count_if(ran.err, [](char c) { return c >= 0 && c < 0x20; }), 1)
        << "only the line end: " << ran.err.substr(0, 100);
    EXPECT_EQ(ran.err.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(ran.err.find("\xE2\x80\xAE"), std::string::npos);
    EXPECT_NE(ran.err.find("\\x1B]0;pwned\\x07\\u009B\\u202E\\xFF"), std::string::npos)
        << ran.err.substr(0, 100);
    EXPECT_LT(ran.err.size(), 500u);
  }
}

TEST(Usage, AnUnreadableFileIsReportedWithTheSystemsReasonAndStatus2) {
  const std::string directory = ::testing::TempDir();
  const std::pair<std::string, std::errc> cases[] = {
      {"/nonexistent/schedule.csv", std::errc::no_such_file_or_directory},
      {directory, std::errc::is_a_directory},
  };
  for (const auto& [path, error] : cases) {
    const testing::Ran ran = run_calc({"--csv", path});
    EXPECT_EQ(ran.status, kExitMalformed);
    EXPECT_EQ(lines_of(ran.err),
              std::vector<std::string>{"kolbrant-calc: cannot read " + path + ": " +
                                       std::make_error_code(error).message()});
    EXPECT_EQ(ran.out, "");
  }
}

TEST(Usage, HelpSaysWhichHeaderNamesAreInputsAndEveryExitStatus) {
  const std::string help = run_calc({"--help"}).out;
  for (const char* said :
       {"TL1", "L1(mm)", "any case", "L1(cm)", "1 MiB", "10000 cells", "CR LF or CR",
        "0 when I1 = I2", "0  全部算出", "1  用法错误", "2  输入无法读取或格式错误",
        "3  有截面计算失败", "N of M rows failed", "4  无法写出结果"}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
  std::string results;
  for (std::size_t r = 0; r < kResultColumnCount; ++r) {
    results.append(" ").append(result_column_name(r));
  }
  EXPECT_NE(help.find(results), std::string::npos) << "every result column, in order";
}

// Every write and the final flush are checked: a full disk, a closed or
// refused output ends the run with status 4 and the reason.
TEST(Output, AWriteThatFailsIsReportedWithStatus4) {
  using Failing = testing::FailingSink::Failing;
  struct Case {
    std::vector<std::string_view> args;
    Failing how;
    std::string reason;
  };
  const std::string full = std::make_error_code(std::errc::no_space_on_device).message();
  const Case cases[] = {
      {{"L"}, {0}, full},
      {{"L"}, {30}, full},                  // mid-line
      {{"L"}, {100000, true, true}, full},  // the final flush
      {{"--trace", "Z"}, {10}, full},
      {{"--help"}, {0}, full},
      {{"--csv"}, {0}, full},
      {{"--csv"}, {250}, full},  // mid-row
      {{"--csv"}, {100000, true, true}, full},
      {{"L"}, {0, false}, "write error"},  // a buffer that refuses without a reason
      {{"--csv"}, {250, false}, "write error"},
      {{"--csv"}, {100000, false, true}, "write error"},
  };
  for (const Case& c : cases) {
    testing::FailingSink sink(c.how);
    std::istringstream in("shape,TL1\nL,600\nL,700\nL,800\nL,900\nL,x\n");
    const testing::Ran ran = testing::run_calc_with(c.args, *in.rdbuf(), sink);
    EXPECT_EQ(ran.status, kExitOutput) << c.args[0] << " " << c.how.capacity;
    EXPECT_EQ(lines_of(ran.err).back(), "kolbrant-calc: cannot write the output: " + c.reason)
        << c.args[0] << " " << c.how.capacity;
    EXPECT_LE(sink.written().size(), c.how.capacity);
  }
}

// A polygon prints the lines of a template section but jgj149; a ring that
// crosses itself fails with one line and 3, a list that is no list of corners
// is a usage error.
// A polygon prints a template's lines; its legs are checked where its
// outline is one of straight legs, as the template it is (the 自定义截面
// window checked them, the command line and the schedule did not).
TEST(Polygon, PrintsTheLinesOfATemplateSectionAndTheLegChecksOfItsOutline) {
  const testing::Ran ran = run_calc(
      {"polygon", "outline=0,0 400,0 400,400 0,400", "hole=100,100 300,100 300,300 100,300"});
  EXPECT_EQ(ran.status, kExitOk) << ran.err;
  EXPECT_EQ(ran.err, "");
  const std::vector<std::string> lines = lines_of(ran.out);
  ASSERT_EQ(lines.size(), kResults.size() + kExtended.size() + 1);
  EXPECT_EQ(lines[0], "A\t0.12\tm2");
  EXPECT_EQ(lines[1], "x\t200\tmm");
  EXPECT_EQ(lines[3], "Ix\t0.002\tm4");
  EXPECT_EQ(lines[kResults.size()], "Ixy\t0\tm4");
  EXPECT_EQ(lines.back(), "jgj149\tnot covered\t") << "the rules on legs cover no hole";
  const testing::Ran l = run_calc({"polygon", "outline=0,0 600,0 600,180 180,180 180,600 0,600"});
  const testing::Ran template_l = run_calc({"L"});
  EXPECT_EQ(lines_of(l.out).back(), lines_of(template_l.out).back());
  EXPECT_EQ(lines_of(l.out).back(), "jgj149\tL1/T1 t=180<200; L2/T2 t=180<200\t");

  const struct {
    std::vector<std::string_view> args;
    int status;
    std::string_view says;
  } refusals[] = {
      {{"polygon", "outline=0,0 4,4 4,0 0,4"}, kExitFailure, "crosses or touches itself"},
      {{"polygon", "outline=0,0 4,x"}, kExitUsage, "the outline: cannot read \"x\" (corner 2)"},
      {{"polygon", "outline=0,0 4,0 4,4", "hole=1,1 2"}, kExitUsage, "hole 1: an odd count"},
      {{"--dxf", "never-written.dxf", "polygon", "outline=0,0 4,0 4"},
       kExitUsage,
       "corner 3 has no v"},
  };
  for (const auto& r : refusals) {
    const testing::Ran failed = run_calc(r.args);
    EXPECT_EQ(failed.status, r.status) << failed.err;
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(lines_of(failed.err).size(), 1u) << failed.err;
    EXPECT_NE(failed.err.find(r.says), std::string::npos) << failed.err;
  }
}

}  // namespace
}  // namespace kolbrant::cli
