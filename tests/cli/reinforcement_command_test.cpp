// kolbrant-calc with reinforcement, loads and drawings: the command lines,
// what they print and their exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/exit_status.h"
#include "run_calc.h"

namespace kolbrant::cli {
namespace {

using testing::Ran;
using testing::run_calc;

struct CommandCase {
  const char* name;
  std::vector<std::string_view> args;
  int status;
  std::vector<std::string> out;  // each found in the output
  std::string err;               // found in standard error; "" for none at all
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, PrintsItsLinesAndEndsWithItsStatus) {
  const CommandCase& c = GetParam();
  const Ran ran = run_calc(c.args);
  EXPECT_EQ(ran.status, c.status) << ran.err;
  for (const std::string& line : c.out) {
    EXPECT_NE(ran.out.find(line), std::string::npos) << line << "\nin\n" << ran.out;
  }
  if (c.err.empty()) {
    EXPECT_EQ(ran.err, "");
  } else {
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
  }
}

const CommandCase kCommands[] = {
    {"Reinforced",
     {"L", "concrete=C30", "steel=HRB400", "bars=12C20", "as=40", "N=2500", "l0=3600"},
     kExitOk,
     {"jgj149\tL1/T1 t=180<200; L2/T2 t=180<200\t\nAs\t3769.91118430775\tmm2\nrho\t",
      "\nrho_min\t0.55\t%\nmuN\t0.952206834559776\t-\nl0_i\t", "\nphi\t", "\nNu\t", "\nN_Nu\t",
      "\nfinding\trho=2.05%>=0.55% (GB 50010 Table 8.5.1)\t\n",
      "\nfinding\tN=2500<=Nu=3561.54 kN (GB 50010 6.2.15)\t\n"},
     ""},
    // Computed and printed, but the column as given fails: status 3, each
    // failing check named.
    {"AnAxialForceAboveTheCapacity",
     {"L", "concrete=C30", "steel=HRB400", "bars=12C20", "N=9000", "l0=3600"},
     kExitFailure,
     {"\nN_Nu\t2.52", "\nfinding\tN=9000>Nu=3561.54 kN (GB 50010 6.2.15)\t\n"},
     "a check does not hold: N=9000>Nu=3561.54 kN"},
    {"TooFewBarsAndTooMuchAxialForce",
     {"L", "concrete=C30", "steel=HRB400", "bars=6C12", "muN_limit=0.75", "N=2500"},
     kExitFailure,
     {"\nrho\t0.3695"},
     "a check does not hold: rho=0.37%<0.55% (GB 50010 Table 8.5.1)\n"
     "kolbrant-calc: a check does not hold: muN=0.952>0.75 (user's limit)\n"},
    {"OnlyWhatTheInputsGive", {"L", "concrete=C30", "N=2500"}, kExitOk, {"\nmuN\t0.952"}, ""},
    {"ABarList",
     {"polygon", "outline=0,0 400,0 400,400 0,400", "concrete=C30", "steel=HRB400",
      "bars=50,50,20;350,50,20;350,350,20;50,350,20"},
     kExitOk,
     {"\nAs\t1256.63706143592\tmm2\n"},
     ""},
    {"AnUnknownGrade",
     {"L", "concrete=C33"},
     kExitUsage,
     {},
     "concrete: \"C33\" is no concrete grade"},
    {"ChineseKeys", {"T", "混凝土=C30", "钢筋=HRB400", "纵筋=12Φ20"}, kExitOk, {"\nAs\t"}, ""},
    {"BarsTheRuleCannotPlace",
     {"L", "concrete=C30", "steel=HRB400", "bars=3C20"},
     kExitFailure,
     {"A\t0.1836\tm2\n"},
     "bars: 3 bars cannot be laid out by the rule"},
    {"ReinforcementOfNoRealSection",
     {"L", "TT2=700", "concrete=C30"},
     kExitFailure,
     {"A\t"},
     "no reinforcement results: the inputs describe no real section"},
    {"AMomentWithoutCapacity",
     {"L", "Mx=10"},
     kExitUsage,
     {},
     "Mx is a load: loads are checked with --capacity"},
    {"AnUnknownKey", {"L", "foo=1"}, kExitUsage, {}, "unknown field foo for shape L"},
    {"ATraceWithReinforcement",
     {"--trace", "L", "concrete=C30"},
     kExitUsage,
     {},
     "--trace takes no"},
    {"Capacity",
     {"--capacity", "L", "concrete=C30", "steel=HRB400", "bars=12C20", "N=2500", "Mx=180",
      "My=-60"},
     kExitOk,
     {"N_max\t", "\tkN\nN_min\t-1357.16802635079\tkN\nload\t2500\t180\t-60\t",
      "\ngoverning\t1\t0.9016"},
     ""},
    {"CapacityALoadThatDoesNotHold",
     {"--capacity", "L", "concrete=C30", "steel=HRB400", "bars=12C20", "N=2500", "Mx=180", "N=1000",
      "Mx=300"},
     kExitFailure,
     {"\nload\t1000\t300\t0\t", "\ngoverning\t2\t1.09"},
     ""},
    {"CapacityAxialLoad",
     {"--capacity", "cross", "concrete=C30", "steel=HRB400", "bars=12C20", "N=-100"},
     kExitOk,
     {"\nload\t-100\t0\t0\t\t\t0.07"},
     ""},
    {"CapacityPlainConcrete",
     {"--capacity", "L", "concrete=C30", "steel=HRB400", "N=1000"},
     kExitOk,
     {"\ngoverning\t1\t"},
     "no bars: the section is plain concrete"},
    {"CapacityWithoutALoad",
     {"--capacity", "L", "concrete=C30", "steel=HRB400", "bars=12C20"},
     kExitUsage,
     {},
     "--capacity needs a load"},
    {"CapacityWithoutSteel",
     {"--capacity", "L", "concrete=C30", "bars=12C20", "N=1"},
     kExitFailure,
     {},
     "the capacity needs the concrete grade (concrete=) and the bar grade (steel=)"},
    {"CapacityOfAFailedSection",
     {"--capacity", "L", "TT1=x", "concrete=C30", "steel=HRB400", "N=1"},
     kExitFailure,
     {},
     "13 type mismatch"},
    {"CapacityLoadNoNumber",
     {"--capacity", "L", "concrete=C30", "steel=HRB400", "N=1", "My=inf"},
     kExitUsage,
     {},
     "My: \"inf\" is no finite number"},
    {"Interaction",
     {"--interaction", "T", "concrete=C30", "steel=HRB400", "bars=12C20", "angles=4", "points=3"},
     kExitOk,
     {"alpha,eps_top,kappa,N,Mx,My\n0,-0.01,0,", "\n270,0.002,0,"},
     ""},
    {"InteractionCountsOutOfRange",
     {"--interaction", "T", "concrete=C30", "steel=HRB400", "angles=0"},
     kExitUsage,
     {},
     "angles must be a whole number from 1 to 3600, got 0"},
    {"InteractionOnePointIsNoPath",
     {"--interaction", "T", "concrete=C30", "steel=HRB400", "points=1"},
     kExitUsage,
     {},
     "points must be a whole number from 2 to 10000, got 1"},
    {"InteractionTooManyPlanes",
     {"--interaction", "T", "concrete=C30", "steel=HRB400", "angles=3600", "points=10000"},
     kExitUsage,
     {},
     "angles × points must be at most 1000000 planes, got 3600 × 10000"},
    {"ListWithoutADrawing", {"--list", "L"}, kExitUsage, {}, "--list goes with --from-dxf"},
    {"TwoDrawingsToWrite",
     {"--dxf", "a.dxf", "--dxf", "b.dxf", "L"},
     kExitUsage,
     {},
     "--dxf is given twice"},
    {"TwoDrawingsToRead",
     {"--from-dxf", "a.dxf", "--from-dxf", "b.dxf"},
     kExitUsage,
     {},
     "--from-dxf is given twice"},
    {"TwoOutputs", {"--capacity", "--interaction", "L"}, kExitUsage, {}, "exclude each other"},
    {"ADrawingThatIsNone", {"--from-dxf", "/nonexistent/kz.dxf"}, kExitMalformed, {}, "kz.dxf"},
    {"ADrawingsUnknownKey",
     {"--from-dxf", "kz.dxf", "TL1=3"},
     kExitUsage,
     {},
     "unknown field TL1 for --from-dxf"},
};

INSTANTIATE_TEST_SUITE_P(Lines, Command, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Today's lines come first, as they were; the reinforcement's follow them.
TEST(Reinforcement, TheSectionsLinesComeFirstAsWithoutIt) {
  for (std::string_view shape : {"L", "T", "I", "channel", "Z", "cross"}) {
    const Ran plain = run_calc({shape});
    const Ran reinforced =
        run_calc({shape, "concrete=C30", "steel=HRB400", "bars=16C20", "N=3000", "l0=3000"});
    ASSERT_EQ(reinforced.status, kExitOk) << shape << reinforced.err;
    EXPECT_EQ(reinforced.out.substr(0, plain.out.size()), plain.out) << shape;
    EXPECT_EQ(reinforced.out.substr(plain.out.size(), 3), "As\t") << shape;
  }
}

// A schedule's rows whose checks fail are computed and written like the
// others; standard error counts them, and the status is 3, as for loads that
// do not hold.
TEST(Reinforcement, AScheduleCountsTheRowsWhoseChecksFail) {
  const Ran ran = run_calc({"--csv"},
                           "id,shape,混凝土,钢筋,纵筋,N(kN),l0(mm)\n"
                           "KZ1,L,C30,HRB400,12C20,2500,3600\n"
                           "KZ2,L,C30,HRB400,12C20,9000,3600\n"
                           "KZ3,L,C30,HRB400,6C12,1000,3600\n");
  EXPECT_EQ(ran.status, kExitFailure);
  EXPECT_EQ(ran.err,
            "2 of 3 rows fail a check of their reinforcement (rho, muN or N above Nu: "
            "see findings)\n");
  const auto rows = testing::records_of(ran.out);
  ASSERT_EQ(rows.size(), 4u) << ran.out;
  const auto findings = std::ranges::find(rows[0], "findings") - rows[0].begin();
  ASSERT_LT(static_cast<std::size_t>(findings), rows[0].size());
  const auto finding = [&](std::size_t r) { return rows[r][static_cast<std::size_t>(findings)]; };
  EXPECT_NE(finding(1).find("N=2500<=Nu="), std::string::npos) << finding(1);
  EXPECT_NE(finding(2).find("N=9000>Nu="), std::string::npos) << finding(2);
  EXPECT_NE(finding(3).find("rho=0.37%<0.55%"), std::string::npos) << finding(3);
}

// Every --interaction row has six numbers; there are angles × points of them.
TEST(Interaction, WritesOneRowPerPlane) {
  const Ran ran = run_calc(
      {"--interaction", "Z", "concrete=C40", "steel=HRB500", "bars=14C22", "angles=7", "points=5"});
  ASSERT_EQ(ran.status, kExitOk) << ran.err;
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = ran.out.find('\n', at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 1u + 7 * 5);
}

// A drawing written by --dxf with its bars, read back by --from-dxf: the
// section's lines and the reinforcement's; hostile files each a message and
// a status.
class Drawings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        std::filesystem::temp_directory_path() /
        ("kolbrant-from-dxf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path folder;
};

TEST_F(Drawings, ATemplatesDrawingReadsBackWithItsBarsAsAnotherLayer) {
  const std::string path = (folder / "kz1.dxf").string();
  const Ran drawn = run_calc({"--dxf", path, "T", "concrete=C30", "steel=HRB400", "bars=12C20"});
  ASSERT_EQ(drawn.status, kExitOk) << drawn.err;
  const Ran listed = run_calc({"--from-dxf", path, "--list"});
  ASSERT_EQ(listed.status, kExitOk) << listed.err;
  EXPECT_NE(listed.out.find("1\t截面\t8\t248400\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\t钢筋\t"), std::string::npos) << "each bar a circle on 钢筋";
  const Ran read = run_calc({"--from-dxf", path, "concrete=C30", "steel=HRB400", "bars=12C20"});
  ASSERT_EQ(read.status, kExitOk) << read.err;
  EXPECT_EQ(read.out.substr(0, 14), "A\t0.2484\tm2\nx\t");
  EXPECT_NE(read.out.find("\nAs\t3769.91118430775\tmm2\n"), std::string::npos) << read.out;
  // A loop chosen by its number, and one that is no section.
  EXPECT_EQ(run_calc({"--from-dxf", path, "loop=1"}).out.substr(0, 12), "A\t0.2484\tm2\n");
  const Ran no_loop = run_calc({"--from-dxf", path, "loop=99"});
  EXPECT_EQ(no_loop.status, kExitFailure);
  EXPECT_NE(no_loop.err.find("there is no loop 99"), std::string::npos) << no_loop.err;
  const Ran no_layer = run_calc({"--from-dxf", path, "layer=柱"});
  EXPECT_EQ(no_layer.status, kExitFailure);
  EXPECT_NE(no_layer.err.find("layer \"柱\" has no closed loop"), std::string::npos)
      << no_layer.err;
}

// A schedule's dxf rows read their drawings relative to the schedule's
// folder; a drawing named twice is read once, and one missing fails its row.
TEST_F(Drawings, AScheduleReadsItsDrawingsBesideIt) {
  ASSERT_EQ(run_calc({"--dxf", (folder / "kz1.dxf").string(), "Z"}).status, kExitOk);
  const std::string schedule = file("columns.csv",
                                    "编号,shape,file,loop,混凝土,钢筋,纵筋,N,Mx\n"
                                    "KZ1,dxf,kz1.dxf,,C30,HRB400,14C20,3000,100\n"
                                    "KZ2,dxf,kz1.dxf,1,,,,,\n"
                                    "KZ3,dxf,missing.dxf,,,,,,\n"
                                    "KZ4,Z,,,C30,HRB400,14C20,3000,100\n");
  const Ran ran = run_calc({"--csv", schedule});
  EXPECT_EQ(ran.status, kExitFailure);
  EXPECT_EQ(ran.err, "1 of 4 rows failed\n");
  const auto lines = testing::records_of(ran.out);
  ASSERT_EQ(lines.size(), 5u) << ran.out;
  EXPECT_EQ(lines[1][9], "0.2592");
  EXPECT_EQ(lines[1][10], "510") << "x: the centroid in the drawing's coordinates";
  EXPECT_EQ(lines[2][9], "0.2592");
  EXPECT_NE(lines[3].back().find("missing.dxf"), std::string::npos) << lines[3].back();
  // The drawing's section carries what the template's does.
  const std::size_t ratio = lines[0].size() - 5;
  ASSERT_EQ(lines[0][ratio], "ratio");
  EXPECT_NEAR(std::stod(lines[1][ratio]), std::stod(lines[4][ratio]), 1e-9);
}

TEST_F(Drawings, AHostileFileIsAMessageAndAStatus) {
  const struct {
    std::string name, bytes;
    int status;
    std::string err;
  } cases[] = {
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22), kExitMalformed,
       "a binary DXF file"},
      {"cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n", kExitMalformed,
       "without its end mark (EOF)"},
      {"empty.dxf", "", kExitMalformed, "the file is empty"},
      {"open.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n10\n600\n20\n0\n"
       "10\n600\n20\n600\n0\nENDSEC\n0\nEOF\n",
       kExitFailure, "the drawing has no closed loop"},
      // A figure-8 whose lobes cancel: a loop that crosses itself, not none.
      {"bowtie.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n600\n20\n"
       "600\n10\n600\n20\n0\n10\n0\n20\n600\n0\nENDSEC\n0\nEOF\n",
       kExitFailure, "every closed loop of the drawing crosses itself"},
      {"huge.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1e300\n20\n0"
       "\n"
       "10\n0\n20\n600\n0\nENDSEC\n0\nEOF\n",
       kExitFailure, "coordinates beyond ±1e12 mm not read"},
  };
  for (const auto& c : cases) {
    const Ran ran = run_calc({"--from-dxf", file(c.name, c.bytes)});
    EXPECT_EQ(ran.status, c.status) << c.name << ": " << ran.err;
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.name << ": " << ran.err;
    EXPECT_EQ(ran.out, "") << c.name;
  }
}

}  // namespace
}  // namespace kolbrant::cli

namespace kolbrant::cli {
namespace {

// --help states the keys, the conventions of the capacity and what each
// output prints, from which the manual page is made.
TEST(Help, StatesTheReinforcementTheCapacitysConventionsAndTheDrawings) {
  const std::string help = help_text();
  for (const char* said :
       {"concrete=C30 steel=HRB400 bars=12C20", "--capacity", "--interaction", "--from-dxf",
        "compression positive", "Mx = ∫σ·(v−vc)dA", "My = ∫σ·(u−uc)dA",
        "load<TAB>N<TAB>Mx<TAB>My<TAB>Mu<TAB>alpha<TAB>ratio", "governing<TAB>K<TAB>ratio",
        "alpha,eps_top,kappa,N,Mx,My", "relative to the schedule's folder", "storey_kind",
        "a load that does\n     not hold"}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace kolbrant::cli
