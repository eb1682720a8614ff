// Writing drawings: what is refused and why, files replaced whole or left as
// they were, the rows of a schedule, and names and texts as CAD takes them.
// The drawings' contents are read back by check_dxf.py.
#include "cad/dxf_export.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cad/section_drawing.h"
#include "cad/utf8.h"
#include "calc/schedule.h"
#include "drawing/section_drawing.h"
#include "shapes/shapes.h"

namespace kolbrant::cad {
namespace {

using enum Field;
namespace fs = std::filesystem;

void expect_written(const std::optional<ExportProblem>& problem) {
  EXPECT_FALSE(problem.has_value()) << problem->english;
}

class DxfExport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kolbrant-dxf-" + std::to_string(std::random_device()()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
  }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(DxfExport, WritesTheFileAndNothingBeside) {
  expect_written(export_section_dxf(dir_ / "L.dxf", kLShape, {}));
  EXPECT_EQ(files(), std::vector<std::string>{"L.dxf"});
  EXPECT_TRUE(contents(dir_ / "L.dxf").ends_with("  0\nEOF\n"));
}

TEST_F(DxfExport, ReplacesAnExistingFileWhole) {
  std::ofstream(dir_ / "old.dxf") << std::string(100000, 'x');
  expect_written(export_section_dxf(dir_ / "old.dxf", kZShape, {}));
  const std::string written = contents(dir_ / "old.dxf");
  EXPECT_EQ(written.find('x' + std::string(50, 'x')), std::string::npos);
  EXPECT_TRUE(written.ends_with("  0\nEOF\n"));
  EXPECT_EQ(files(), std::vector<std::string>{"old.dxf"});
}

#ifndef _WIN32  // links and pipes as POSIX has them
TEST_F(DxfExport, WritesThroughALinkWhichStaysALink) {
  std::ofstream(dir_ / "drawing.dxf") << "old";
  fs::create_symlink("drawing.dxf", dir_ / "link.dxf");
  fs::create_symlink("new.dxf", dir_ / "dangling.dxf");
  expect_written(export_section_dxf(dir_ / "link.dxf", kLShape, {}));
  expect_written(export_section_dxf(dir_ / "dangling.dxf", kTShape, {}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dxf"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.dxf"));
  EXPECT_TRUE(contents(dir_ / "drawing.dxf").ends_with("  0\nEOF\n"));
  EXPECT_TRUE(contents(dir_ / "new.dxf").ends_with("  0\nEOF\n"));
  EXPECT_EQ(files(),
            (std::vector<std::string>{"dangling.dxf", "drawing.dxf", "link.dxf", "new.dxf"}));
}

// A file replaced keeps its permissions, also through a link; a new one has
// those any new file gets.
TEST_F(DxfExport, AReplacedFileKeepsItsPermissions) {
  for (const fs::perms mode :
       {fs::perms(0600), fs::perms(0640), fs::perms(0444), fs::perms(0755), fs::perms(0664)}) {
    std::ofstream(dir_ / "kept.dxf") << "old";
    fs::permissions(dir_ / "kept.dxf", mode);
    expect_written(export_section_dxf(dir_ / "kept.dxf", kLShape, {}));
    EXPECT_EQ(fs::status(dir_ / "kept.dxf").permissions(), mode) << static_cast<int>(mode);
    EXPECT_TRUE(contents(dir_ / "kept.dxf").ends_with("  0\nEOF\n"));
    fs::remove(dir_ / "kept.dxf");
  }
  std::ofstream(dir_ / "target.dxf") << "old";
  fs::permissions(dir_ / "target.dxf", fs::perms(0600));
  fs::create_symlink("target.dxf", dir_ / "link.dxf");
  expect_written(export_section_dxf(dir_ / "link.dxf", kLShape, {}));
  EXPECT_EQ(fs::status(dir_ / "target.dxf").permissions(), fs::perms(0600));

  std::ofstream(dir_ / "any.txt") << "";
  expect_written(export_section_dxf(dir_ / "new.dxf", kLShape, {}));
  EXPECT_EQ(fs::status(dir_ / "new.dxf").permissions(), fs::status(dir_ / "any.txt").permissions());
}

// A write that fails half way (here at a file size limit, as on a full disk)
// leaves the old file and no part of the new one.
TEST_F(DxfExport, AWriteCutShortLeavesTheOldFile) {
  std::ofstream(dir_ / "kept.dxf") << "old";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto problem = export_section_dxf(dir_ / "kept.dxf", kZShape, {});
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->english.find("File too large"), std::string::npos) << problem->english;
  EXPECT_EQ(contents(dir_ / "kept.dxf"), "old");
  EXPECT_EQ(files(), std::vector<std::string>{"kept.dxf"});
}

TEST_F(DxfExport, LeavesAnythingButAPlainFileAlone) {
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  const auto problem = export_section_dxf(dir_ / "pipe", kLShape, {});
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->english.find("not a regular file"), std::string::npos) << problem->english;
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_EQ(files(), std::vector<std::string>{"pipe"});
}
#endif

struct Unwritable {
  const char* name;
  const char* path;  // under the test's folder
  const char* reason;
  friend void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }
};

class UnwritablePaths : public DxfExport, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritablePaths, SayTheSystemsReasonAndLeaveNoFile) {
  std::ofstream(dir_ / "plain") << "kept";
  fs::create_directory(dir_ / "folder");
  const fs::path target = dir_ / GetParam().path;
  const auto problem = export_section_dxf(target, kLShape, {});
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, ExportProblem::Kind::Unwritable);
  EXPECT_NE(problem->english.find(GetParam().reason), std::string::npos) << problem->english;
  EXPECT_NE(problem->english.find(target.string()), std::string::npos) << problem->english;
  EXPECT_NE(problem->chinese.find("无法写入"), std::string::npos) << problem->chinese;
  EXPECT_EQ(files(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(contents(dir_ / "plain"), "kept");
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwritablePaths,
    ::testing::Values(Unwritable{"MissingFolder", "missing/L.dxf", "No such file or directory"},
                      Unwritable{"FileAsFolder", "plain/L.dxf", "Not a directory"},
                      Unwritable{"Folder", "folder", "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
  const char* name;
  const Shape* shape;
  std::vector<TypedInput> inputs;
  ExportProblem::Kind kind;
  const char* chinese;
  const char* english;
  friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

class RefusedSections : public DxfExport, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedSections, NameWhyAndWriteNothing) {
  const Refused& r = GetParam();
  const auto problem = export_section_dxf(dir_ / "x.dxf", *r.shape, r.inputs);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, r.kind);
  EXPECT_NE(problem->chinese.find(r.chinese), std::string::npos) << problem->chinese;
  EXPECT_NE(problem->english.find(r.english), std::string::npos) << problem->english;
  EXPECT_TRUE(files().empty());
}

using enum ExportProblem::Kind;

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedSections,
    ::testing::Values(
        Refused{"NoNumber", &kLShape, {{TL1, "abc"}}, Failed, "13 类型不匹配", "13 type mismatch"},
        Refused{"NoArea", &kLShape, {{TT1, "0"}, {TT2, "0"}}, Failed, "6 溢出", "6 overflow"},
        Refused{"ThicknessBeyondLength",
                &kLShape,
                {{TT2, "700"}},
                NotReal,
                "T2 大于 L1，不构成实际截面",
                "T2 > L1: the inputs describe no real section"},
        Refused{"Negative", &kTShape, {{TL1, "-100"}}, NotReal, "L1 为负数", "L1 < 0"},
        Refused{"ZWithoutAWeb", &kZShape, {{TT3, "0"}}, NotReal, "互不相连", "falls apart"}),
    [](const auto& info) { return std::string(info.param.name); });

// A schedule's rows as its window holds them: each computed once, drawn from
// that computation.
std::vector<ScheduleSection> computed_rows(const std::vector<std::vector<std::string>>& table) {
  const ScheduleColumns columns = read_header(table.front());
  ScheduleRow row(all_shapes());
  std::vector<ScheduleSection> sections;
  for (std::size_t r = 1; r < table.size(); ++r) {
    row.compute(columns, table[r]);
    sections.push_back(schedule_section(table[r][0], row));
  }
  return sections;
}

TEST_F(DxfExport, ScheduleLeavesOutTheRowsItCannotDrawAndSaysWhy) {
  const std::vector<ScheduleSection> rows = computed_rows({
      {"id", "shape", "TL3", "TT1"},
      {"KZ1", "L", "", "180"},
      {"bad", "T", "x", "180"},
      {"KZ2", "Z", "600", "180"},
      {"flawed", "L", "", "700"},
      {"unknown", "Q", "", ""},
  });
  const ScheduleExport result = export_schedule_dxf(dir_ / "s.dxf", rows);
  expect_written(result.error);
  EXPECT_EQ(result.drawn, 2u);
  ASSERT_EQ(result.left_out.size(), 3u);
  EXPECT_EQ(result.left_out[0].id, "bad");
  EXPECT_NE(result.left_out[0].why.english.find("13 type mismatch"), std::string::npos);
  EXPECT_EQ(result.left_out[1].id, "flawed");
  EXPECT_NE(result.left_out[1].why.chinese.find("T1 大于 L2"), std::string::npos);
  EXPECT_EQ(result.left_out[2].id, "unknown");
  EXPECT_EQ(result.left_out[2].why.kind, ExportProblem::Kind::Failed);
  EXPECT_EQ(files(), std::vector<std::string>{"s.dxf"});
}

TEST_F(DxfExport, ScheduleWithNothingToDrawWritesNothing) {
  const std::vector<ScheduleSection> rows = {schedule_section("bad", kLShape, {{{TL1, ""}}})};
  const ScheduleExport result = export_schedule_dxf(dir_ / "s.dxf", rows);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.drawn, 0u);
  EXPECT_EQ(result.left_out.size(), 1u);
  EXPECT_TRUE(files().empty());
}

// A large schedule takes more handles than dxflib's usual seed, FFFF; CAD
// wants the header's seed past every handle the file gives.
TEST_F(DxfExport, HandleSeedPassesEveryHandleOfALargeSchedule) {
  std::vector<ScheduleSection> rows;
  for (int i = 0; i < 1000; ++i)
    rows.push_back(schedule_section("KZ" + std::to_string(i), kZShape, {}));
  expect_written(export_schedule_dxf(dir_ / "big.dxf", rows).error);
  std::ifstream in(dir_ / "big.dxf");
  unsigned long seed = 0, highest = 0;
  bool header = true;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    code.erase(0, code.find_first_not_of(' '));
    if (value == "$HANDSEED" && std::getline(in, code) && std::getline(in, value)) {
      seed = std::stoul(value, nullptr, 16);
    } else if (value == "ENDSEC") {
      header = false;
    } else if (!header && (code == "5" || code == "105")) {
      highest = std::max(highest, std::stoul(value, nullptr, 16));
    }
  }
  EXPECT_GT(highest, 0xFFFFu);
  EXPECT_GT(seed, highest);
}

TEST(BlockName, IsSafeAndUniqueWithoutRegardToCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"KZ1", "KZ1"},
      {"KZ/2", "KZ_2"},
      {"a<b>c:d;e?f*g|h,i=j`k\"l\\m", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
      {"  柱 3  ", "柱 3"},
      {"", "截面"},
      {"tab\there", "tab_here"},
      {"\xff\xfe", "__"},
      {"kz1", "kz1_2"},  // KZ1 is taken
      {"KZ1", "KZ1_3"},
      {"KZ_2", "KZ_2_2"},
  };
  std::vector<std::string> taken;
  for (const auto& [id, expected] : cases) EXPECT_EQ(block_name(id, taken), expected) << id;
  EXPECT_EQ(decode_utf8(block_name(std::string(300, 'x'), taken)).size(), 64u);
}

TEST(DxfText, WritesGbkAsTheFileNamesItAndEscapesTheRest) {
  EXPECT_EQ(dxf_text("截面"), "\xBD\xD8\xC3\xE6");  // in GBK, the code page the file names
  EXPECT_EQ(dxf_text("é"), "\xA8\xA6");
  EXPECT_EQ(dxf_text("\u20A9"), "\\U+20A9");  // ₩: no character of GBK
  EXPECT_EQ(dxf_name("\u20A9截面"), "_\xBD\xD8\xC3\xE6");
  EXPECT_EQ(dxf_text("A = 0.1836 m2"), "A = 0.1836 m2");
  EXPECT_EQ(dxf_text("a\\b"), "a\\U+005Cb");  // never the start of an escape
  EXPECT_EQ(dxf_text("line\nbreak"), "line?break");
  EXPECT_EQ(dxf_text("\xe6\x88"), "\\U+FFFD\\U+FFFD");  // cut short
  EXPECT_EQ(dxf_text("\xc0\xaf"), "\\U+FFFD\\U+FFFD");  // overlong '/'
  EXPECT_EQ(dxf_text("😀"), "?");
}

// A 10 m wall beside a 600 mm column: each block's dimension text in
// proportion to its own section, not to the largest one in the schedule.
// Every leader in the DXF leads to a text written there: the equivalent
// rectangle's label stays out with the rectangle, and its leader with it.
// The cross of 800 puts that label out on a leader.
TEST(SectionDrawingDxf, WritesALeaderOnlyWithItsText) {
  const std::pair<const Shape*, std::vector<TypedInput>> cases[] = {
      {&kCrossShape, {{TL1, "800"}}}, {&kLShape, {}}, {&kTShape, {}},    {&kIShape, {}},
      {&kChannelShape, {}},           {&kZShape, {}}, {&kCrossShape, {}}};
  bool rectangle_leader = false;
  for (const auto& [shape, inputs] : cases) {
    SCOPED_TRACE(std::string(shape->name));
    auto evaluated = evaluate_for_drawing(*shape, inputs);
    const auto& section = std::get<EvaluatedSection>(evaluated);
    const drawing::SectionDrawing d =
        drawing::draw_section(section, drawing::text_height_for(section.millimetres));
    // The reference marks are lines of the drawing on the same layer.
    std::size_t written = static_cast<std::size_t>(std::ranges::count_if(
        d.lines, [](const drawing::Line& l) { return l.layer == Layer::Dimensions; }));
    for (const drawing::Text& t : d.texts) {
      if (!t.leader) continue;
      if (t.layer == Layer::EquivalentRectangle) {
        rectangle_leader = true;
      } else {
        ++written;
      }
    }
    std::size_t segments = 0;
    for (const Entity& e : section_drawing(d).model) {
      if (const auto* l = std::get_if<Segment>(&e); l && l->layer == Layer::Dimensions) ++segments;
    }
    EXPECT_EQ(segments, written);
  }
  EXPECT_TRUE(rectangle_leader);
}

TEST(ScheduleDrawing, GivesEachBlockTheTextHeightOfItsOwnSection) {
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> taken;
  for (const auto& [id, inputs] :
       {std::pair<std::string, std::vector<TypedInput>>{"wall", {{TL1, "10000"}, {TL2, "400"}}},
        std::pair<std::string, std::vector<TypedInput>>{"KZ1", {}}}) {
    auto evaluated = evaluate_for_drawing(kLShape, inputs);
    entries.push_back(
        {id, block_name(id, taken), std::get<EvaluatedSection>(std::move(evaluated))});
  }
  const Drawing drawing = schedule_drawing(entries);
  for (const ScheduleEntry& entry : entries) {
    SCOPED_TRACE(entry.id);
    const auto block = std::ranges::find(drawing.blocks, entry.block, &Block::name);
    ASSERT_NE(block, drawing.blocks.end());
    Bounds outline;
    double height = 0;
    for (const Entity& e : block->entities) {
      if (const auto* p = std::get_if<ClosedPolyline>(&e); p && p->layer == Layer::Section) {
        outline.add(p->corners);
      }
      if (const auto* d = std::get_if<LinearDimension>(&e)) height = d->scale * kStyleTextHeight;
    }
    const double size = std::max(outline.width(), outline.height());
    EXPECT_GE(height, size / 40);
    EXPECT_LE(height, size / 20);
  }
  // The header has a scale of its own, for readers that take only its.
  EXPECT_GT(drawing.annotation_scale, 0);
}

}  // namespace
}  // namespace kolbrant::cad

namespace kolbrant::cad {
namespace {

// A schedule's reinforced row is drawn with its bars: each a circle of its
// diameter on layer 钢筋, where the row's computation placed it, moved with
// the outline to the drawing's origin.
TEST(BarsDrawn, AReinforcedRowsBarsAreCirclesOnTheirLayer) {
  const std::vector<std::string> header = {"id", "shape", "TL1", "concrete", "steel", "bars"};
  const ScheduleColumns columns = read_header(header);
  ScheduleRow row(all_shapes());
  const std::vector<std::string> cells = {"KZ1", "L", "800", "C30", "HRB400", "12C25"};
  row.compute(columns, cells);
  ASSERT_TRUE(row.ok()) << row.cell(kErrorColumn);
  const ScheduleSection drawn = schedule_section("KZ1", row);
  const auto& section = std::get<EvaluatedSection>(drawn.section);
  const std::vector<Bar>& bars = section.millimetres.bars;
  ASSERT_EQ(bars.size(), 12u);
  const Bar& first = row.reinforced()->geometry.bars.front();
  EXPECT_NEAR(bars.front().centre.u, first.centre.u * 1000, 1e-9);  // origin at 0, 0
  EXPECT_NEAR(bars.front().centre.v, first.centre.v * 1000, 1e-9);
  const Drawing drawing = section_drawing(section);
  std::size_t circles = 0;
  for (const Entity& e : drawing.model) {
    if (const auto* c = std::get_if<CircleEntity>(&e); c && c->layer == Layer::Bars) {
      ++circles;
      EXPECT_EQ(c->radius, 12.5);
    }
  }
  EXPECT_EQ(circles, 12u);
  EXPECT_EQ(layer_name(Layer::Bars), "钢筋");

  // Without reinforcement, no circle.
  const ScheduleColumns plain = read_header(std::vector<std::string>{"id", "shape"});
  row.compute(plain, std::vector<std::string>{"KZ2", "T"});
  EXPECT_TRUE(
      std::get<EvaluatedSection>(schedule_section("KZ2", row).section).millimetres.bars.empty());
}

// A row whose reinforcement or load cannot be read failed, as its window
// shows it: it is left out of the drawing and named with the reason, not
// drawn as a section without its bars.
TEST(BarsDrawn, ARowWhoseReinforcementFailedIsLeftOutWithTheReason) {
  const ScheduleColumns columns =
      read_header(std::vector<std::string>{"id", "shape", "concrete", "steel", "bars", "N"});
  ScheduleRow row(all_shapes());
  for (const std::vector<std::string>& cells :
       {std::vector<std::string>{"bars", "L", "C30", "HRB400", "12C", "2000"},
        std::vector<std::string>{"tension", "L", "C30", "HRB400", "12C20", "-200"}}) {
    row.compute(columns, cells);
    ASSERT_TRUE(row.section_ok()) << cells[0];
    ASSERT_FALSE(row.ok()) << cells[0];
    const ScheduleSection section = schedule_section(cells[0], row);
    const auto* problem = std::get_if<ExportProblem>(&section.section);
    ASSERT_NE(problem, nullptr) << cells[0];
    EXPECT_EQ(problem->kind, ExportProblem::Kind::Failed);
    EXPECT_EQ(problem->chinese, row.reinforcement_problem().chinese);
    EXPECT_EQ(problem->english, row.reinforcement_problem().english);
  }
}

}  // namespace
}  // namespace kolbrant::cad
