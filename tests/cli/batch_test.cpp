#include "cli/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "calc/csv.h"
#include "calc/evaluation.h"
#include "calc/exit_status.h"
#include "calc/schedule.h"
#include "calc/schedule_file.h"
#include "run_calc.h"
#include "shapes/shapes.h"
#include "support/compute_fixture.h"

namespace kolbrant::cli {
namespace {

using enum Field;
using Records = std::vector<std::vector<std::string>>;
using testing::fields_of;
using testing::lines_of;
using testing::records_of;
using testing::run_calc;

const std::vector<std::string> kAppended = {
    "A",      "x",         "y",       "Ix",       "Iy",     "b",       "h",
    "Ixy",    "I1",        "I2",      "theta",    "ix",     "iy",      "imin",
    "Wx_top", "Wx_bottom", "Wy_left", "Wy_right", "jgj149", "warning", "error"};

// A schedule as a spreadsheet saves it: byte-order mark, CRLF, an ID and a note
// column around the inputs, TL2 left out, a last empty cell left off.
const std::string kSchedule =
    "\xEF\xBB\xBF"
    "ID,Shape,TL1,tt1,TT2,note\r\n"
    "KZ1,L,800,200,250,\"corner, grid \"\"A/1\"\"\"\r\n"
    "KZ2,l,100,180,180,narrow\r\n"
    "KZ3,L,abc,180,180,typo\r\n"
    "KZ4,Q,600,180,180,\r\n"
    "KZ5,L,600,0,0\r\n";

TEST(Batch, ScheduleRoundTripKeepsItsColumnsAndReportsEachRow) {
  const testing::Ran ran = run_calc({"--csv"}, kSchedule);
  EXPECT_EQ(ran.status, kExitFailure);
  EXPECT_EQ(ran.err, "3 of 5 rows failed\n");
  ASSERT_EQ(ran.out.rfind("\xEF\xBB\xBF", 0), 0u) << "the mark is kept";
  EXPECT_EQ(std::ranges::count(ran.out, '\n'), std::ranges::count(ran.out, '\r')) << "and CRLF";

  const Records rows = records_of(ran.out);
  ASSERT_EQ(rows.size(), 6u);
  std::vector<std::string> header = {"ID", "Shape", "TL1", "tt1", "TT2", "note"};
  header.insert(header.end(), kAppended.begin(), kAppended.end());
  EXPECT_EQ(rows[0], header);
  const Records inputs = records_of(kSchedule);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), header.size()) << r;
    for (std::size_t c = 0; c < inputs[r].size(); ++c) EXPECT_EQ(rows[r][c], inputs[r][c]);
  }
  auto cell = [&](std::size_t row, std::string_view column) {
    return rows[row][static_cast<std::size_t>(std::ranges::find(header, column) - header.begin())];
  };

  // KZ1 as the window computes it, TL2 from the window's default, which the
  // warning says (an L2 the user never saw was taken without a word).
  FieldStore window = fields_of(kLShape, {{TL1, "800"}, {TT1, "200"}, {TT2, "250"}});
  ASSERT_TRUE(compute(kLShape, window).ok());
  for (const Result& r : kResults) EXPECT_EQ(cell(1, name(r.field)), window.text(r.field));
  for (const Quantity& q : kExtended) EXPECT_NE(cell(1, q.name), "") << q.name;
  EXPECT_EQ(cell(1, "warning"), "TL2 not in the schedule: its default 600 mm taken");
  EXPECT_EQ(cell(1, "error"), "");

  // KZ2: computed, but no real section.
  EXPECT_EQ(cell(2, "A"), "0.0936");
  EXPECT_EQ(cell(2, "Ixy"), "");
  EXPECT_EQ(cell(2, "warning"), "T2 > L1; TL2 not in the schedule: its default 600 mm taken");
  EXPECT_EQ(cell(2, "error"), "");

  const std::pair<std::size_t, const char*> failed[] = {
      {3, "13 type mismatch TL1: cannot read \"abc\" in L1(mm) as a number."},
      {4, "unknown shape Q"},
      {5,
       "6 overflow A: the area is 0 (zero thicknesses, or parts that cancel), so there is no "
       "centroid."}};
  for (const auto& [row, error] : failed) {
    EXPECT_EQ(cell(row, "error"), error);
    for (std::size_t c = inputs[0].size(); c + 2 < header.size(); ++c) {
      EXPECT_EQ(rows[row][c], "") << row << " " << header[c];
    }
  }
}

TEST(Batch, PlainFileGivesPlainOutput) {
  const testing::Ran ran = run_calc({"--csv", "-"}, "shape\nL\n");
  EXPECT_EQ(ran.status, kExitOk);
  EXPECT_EQ(ran.out.find_first_of("\r\xEF"), std::string::npos);
  EXPECT_EQ(lines_of(ran.out).size(), 2u);
}

TEST(Batch, MalformedFileStopsWithItsLineAfterTheRowsBeforeIt) {
  struct Case {
    std::string text;
    std::string message;
    std::size_t rows_written;  // header included
  };
  const Case cases[] = {
      {"", "line 1: no header", 0},
      {"ID,TL1\n1,600\n", "line 1: the header has no shape column", 0},
      {"shape,TL1,tl1\n", "line 1: columns \"TL1\" and \"tl1\" both name TL1", 0},
      {"shape,TL1\nL,600\nL,\"6\n00\"\nL,\"1\"0\n", "line 5: text after a closing quote", 3},
      {"shape,note\nL,\"open\nL,x\n", "line 2: unbalanced quote", 1},
      {"id,shape,L1,T4\n",
       "line 1: column \"T4\" is no input (inputs: TL1 TL2 TL3 TT1 TT2 TT3, also as L1 or L1(mm))",
       0},
      {"shape\nL\n" + std::string(kMaxRecordCells, ',') + "\nL\n",
       "line 3: a record of more than 10000 cells, the limit", 2},
  };
  for (const Case& c : cases) {
    const testing::Ran ran = run_calc({"--csv"}, c.text);
    EXPECT_EQ(ran.status, kExitMalformed) << c.text;
    EXPECT_EQ(lines_of(ran.err),
              std::vector<std::string>{"kolbrant-calc: standard input, " + c.message});
    EXPECT_EQ(records_of(ran.out).size(), c.rows_written) << c.text;
  }
}

TEST(Batch, FailedRowsGiveStatus3AndTheirCountEndsStandardError) {
  for (const int bad : {1, 2, 300}) {
    std::string text = "shape,TL1\nL,600\n";
    for (int i = 0; i < bad; ++i) text += "L,x\n";
    const testing::Ran ran = run_calc({"--csv"}, text);
    EXPECT_EQ(ran.status, kExitFailure) << bad;
    EXPECT_EQ(lines_of(ran.err).back(),
              std::to_string(bad) + " of " + std::to_string(bad + 1) + " rows failed");
  }
}

TEST(Batch, EveryLineEndingIsReadAndWrittenBackAsTheFileHasIt) {
  for (const std::string ending : {"\n", "\r\n", "\r"}) {
    const std::string text = "id,shape,TL1" + ending + "KZ1,L,800" + ending + ending + "KZ2,L,x" +
                             ending + "KZ3,T,900" + ending;
    const testing::Ran ran = run_calc({"--csv"}, text);
    EXPECT_EQ(ran.status, kExitFailure);
    const Records rows = records_of(ran.out);
    ASSERT_EQ(rows.size(), 4u) << "a row lost";
    EXPECT_EQ(rows[1][3], "0.2196");
    EXPECT_EQ(rows[2].back(), "13 type mismatch TL1: cannot read \"x\" in L1(mm) as a number.");
    // Every record ends as the file's do, the empty line is kept, and nothing
    // else breaks a line.
    std::string expected_ends;
    for (std::size_t i = 0; i < 5; ++i) expected_ends += ending;
    std::string ends;
    for (char c : ran.out) {
      if (c == '\r' || c == '\n') ends += c;
    }
    EXPECT_EQ(ends, expected_ends);
  }
}

TEST(Batch, InputColumnsAreReadUnderTheNamesUsersWrite) {
  // L 800 × 500, 200 and 250 thick, the window's A; the defaults would give 0.1836.
  const std::string rows = "KZ1,L,800,500,200,250\n";
  for (const std::string header :
       {"id,shape,TL1,TL2,TT1,TT2", "id,shape,L1,L2,T1,T2", "ID,Shape,\"TL1 \",tl2,\" T1\",tt2",
        "id,shape,L1(mm),L2 (mm),t1(MM),T2（mm）"}) {
    const testing::Ran ran = run_calc({"--csv"}, header + "\n" + rows);
    ASSERT_EQ(ran.status, kExitOk) << header << ran.err;
    EXPECT_EQ(records_of(ran.out)[1][6], "0.235") << header;
  }
}

// What is written reads again: a header or a row that its results would
// take past a record's limits is refused, at its line, status 2 (the output
// read back was refused as "a record of more than 10000 cells").
TEST(Batch, ARecordTheResultsWouldTakePastTheLimitsIsRefused) {
  std::string wide = "id,shape,TL1";
  for (int i = 0; i < 9990; ++i) wide += ",c" + std::to_string(i);
  const testing::Ran header = run_calc({"--csv"}, wide + "\nK1,L,600\n");
  EXPECT_EQ(header.status, kExitMalformed);
  EXPECT_NE(header.err.find("line 1: with its results the header would have 10014 cells"),
            std::string::npos)
      << header.err;

  const std::string note(kMaxRecordBytes - 20, 'x');
  const testing::Ran row =
      run_calc({"--csv"}, "id,shape,TL1,note\nK1,L,600,a\nK2,L,600," + note + "\n");
  EXPECT_EQ(row.status, kExitMalformed);
  EXPECT_NE(row.err.find("line 3: with its results the row would hold"), std::string::npos)
      << row.err.substr(0, 200);
  EXPECT_EQ(records_of(row.out).size(), 2u) << "the header and the row before it";

  // At the limit less the results' room, the row is written and reads again.
  const std::string fits(kMaxRecordBytes - kRoomForResults, 'x');
  const testing::Ran written = run_calc({"--csv"}, "id,shape,TL1,note\nK1,L,600," + fits + "\n");
  ASSERT_EQ(written.status, kExitOk) << written.err.substr(0, 200);
  EXPECT_EQ(run_calc({"--csv"}, written.out).out, written.out);
}

// A spreadsheet saves rows of empty cells below its table (",,,"): they come
// back as they were, with empty results, and no row failed.
TEST(Batch, RowsOfEmptyCellsArePassedThroughAndNotCountedAsFailed) {
  const testing::Ran ran = run_calc({"--csv"}, "id,shape,TL1\nKZ1,L,600\n,,\n,,\n");
  EXPECT_EQ(ran.status, kExitOk) << ran.err;
  EXPECT_EQ(ran.err, "");
  const Records rows = records_of(ran.out);
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t r : {2u, 3u}) {
    ASSERT_EQ(rows[r].size(), rows[0].size());
    EXPECT_TRUE(std::ranges::all_of(rows[r], [](const std::string& c) { return c.empty(); })) << r;
  }
  // One blank row among failures: counted neither way.
  const testing::Ran failing = run_calc({"--csv"}, "id,shape,TL1\nKZ1,Q,600\n,,\n");
  EXPECT_EQ(failing.status, kExitFailure);
  EXPECT_EQ(failing.err, "1 of 1 rows failed\n");
}

TEST(Batch, ARowWithMoreCellsThanTheHeaderFailsAloneAndTheRestAreComputed) {
  const testing::Ran ran = run_calc({"--csv"}, "shape,TL1\nL,600\nL,1,2\nL,700\n");
  EXPECT_EQ(ran.status, kExitFailure);
  EXPECT_EQ(ran.err, "1 of 3 rows failed\n");
  const Records rows = records_of(ran.out);
  ASSERT_EQ(rows.size(), 4u);
  const std::size_t width = rows[0].size();
  for (const std::size_t r : {1, 3}) EXPECT_EQ(rows[r].size(), width);
  EXPECT_EQ(rows[2][0] + "," + rows[2][1], "L,1");
  // The cell beyond the header is kept, after the results.
  ASSERT_EQ(rows[2].size(), width + 1);
  EXPECT_EQ(rows[2][width - 1], "3 cells, the header has 2");
  EXPECT_EQ(rows[2][width], "2");
  EXPECT_EQ(rows[3][2], "0.2016");
}

// What nobody changed keeps its bytes: a computed file written as a person
// or a spreadsheet writes it (quotes nothing needs, a bare quote, empty
// lines, line ends of two kinds, no line end at the end) computes to itself.
TEST(Batch, AComputedFileKeepsTheFormItWasWrittenIn) {
  const std::string computed =
      run_calc({"--csv"}, "id,shape,TL1,note\nKZ1,L,700,a\nKZ2,T,800,b\n").out;
  const Records rows = records_of(computed);
  ASSERT_EQ(rows.size(), 3u);
  const auto line = [&](std::size_t r, std::size_t quoted, const std::string& note) {
    std::string text;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string cell = c == 3 && r > 0 ? note : rows[r][c];
      text += (c == 0 ? "" : ",") + (c == quoted ? "\"" + cell + "\"" : cell);
    }
    return text;
  };
  const std::size_t none = rows[0].size();
  const std::string forms[] = {
      line(0, 0, "") + "\n" + line(1, 1, "a") + "\n" + line(2, 2, "b") + "\n",
      line(0, none, "") + "\r\n\r\n" + line(1, none, "12\"") + "\r\n" + line(2, none, "b"),
      "\n\n" + line(0, none, "") + "\n" + line(1, 3, "a") + "\r\n" + line(2, 0, "b") + "\n\n\n",
      line(0, 3, "") + "\r" + line(1, none, "a \"b\" c") + "\r\n" + line(2, 3, "") + "\r",
  };
  for (const std::string& form : forms) {
    const testing::Ran ran = run_calc({"--csv"}, form);
    EXPECT_EQ(ran.status, kExitOk) << form << ran.err;
    EXPECT_EQ(ran.out, form);
  }
  // A header alone, without its line end, is written without one.
  const testing::Ran header_only = run_calc({"--csv"}, "id,shape,TL1");
  EXPECT_EQ(header_only.out.find('\n'), std::string::npos) << header_only.out;
}

// Computing a file kolbrant-calc wrote gives it back as it is: its result
// columns are recomputed in place, not appended again.
TEST(Batch, ComputingAComputedFileAgainChangesNothing) {
  const std::string inputs[] = {
      kSchedule,
      "id,shape,TL1\rKZ1,L,700\rKZ2,Z,x\r",
      "id,shape,b,h,TL1\nKZ1,L,own b,own h,800\n",  // the user's own b and h stay
      "error,Iy,shape,TL1\nstale,1,L,900\n",
  };
  for (const std::string& input : inputs) {
    const testing::Ran once = run_calc({"--csv"}, input);
    const testing::Ran twice = run_calc({"--csv"}, once.out);
    EXPECT_EQ(twice.out, once.out) << input;
    EXPECT_EQ(twice.status, once.status) << input;
  }
  // Tab-separated, with header cells kept as they were read (a bare quote,
  // commas): the computed file is read with tabs again. The commas of the
  // cells the writer quotes outnumber its tabs.
  std::string many_commas = "shape\t, ,\",x";
  for (int k = 0; k < 20; ++k) many_commas += "\t, ,y";
  for (const std::string& input :
       {std::string("shape\t,\t,\"\"o\nL\t1\t2\n"), many_commas + "\nL\n"}) {
    const testing::Ran once = run_calc({"--csv"}, input);
    const Records rows = records_of(once.out);
    ASSERT_EQ(rows.size(), 2u) << once.out;
    const std::vector<std::string> header = records_of(input)[0];
    ASSERT_GT(rows[0].size(), header.size()) << once.out;
    EXPECT_TRUE(std::equal(header.begin(), header.end(), rows[0].begin())) << once.out;
    const testing::Ran twice = run_calc({"--csv"}, once.out);
    EXPECT_EQ(twice.out, once.out) << input;
    EXPECT_EQ(twice.status, once.status) << input;
  }
  const Records user = records_of(run_calc({"--csv"}, inputs[2]).out);
  EXPECT_EQ(user[1][2] + "," + user[1][3], "own b,own h");
  const Records stale = records_of(run_calc({"--csv"}, inputs[3]).out);
  EXPECT_EQ(stale[0].size(), 4 + kSectionResultColumnCount - 2);
  EXPECT_EQ(stale[1][0], "") << "the stale error is recomputed";
  EXPECT_NE(stale[1][1], "1");
}

// A read error ends the run with the system's reason; the rows read whole
// before it are computed, a row it cut is not.
TEST(Batch, AReadErrorIsReportedWithItsReasonAndNoCutRowIsComputed) {
  testing::FailingSource source("shape,TL1\nL,600\nL,8", std::errc::io_error);
  std::istream in(&source);
  std::ostringstream out, err;
  EXPECT_EQ(run_batch(in, "columns.csv", out, err, false), kExitMalformed);
  EXPECT_EQ(err.str(), "kolbrant-calc: cannot read columns.csv: " +
                           std::make_error_code(std::errc::io_error).message() + "\n");
  const Records rows = records_of(out.str());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "600");
}

TEST(Batch, ProgressLineOnlyWhenAsked) {
  for (const bool progress : {false, true}) {
    std::istringstream in("shape\nL\nL\nL\n");
    std::ostringstream out, err;
    EXPECT_EQ(run_batch(in, "schedule.csv", out, err, progress), kExitOk);
    if (progress) {
      EXPECT_EQ(err.str().rfind("\r3 rows"), 0u) << err.str();
      EXPECT_EQ(err.str().back(), '\n');
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

// Hands out rows of a schedule a few at a time, as a pipe would.
class RowSource : public std::streambuf {
 public:
  explicit RowSource(long rows) : rows_(rows) {}
  long rows_handed_out() const { return handed_out_; }

 protected:
  int_type underflow() override {
    if (handed_out_ == rows_) return traits_type::eof();
    piece_.clear();
    if (handed_out_ == 0) piece_ = "shape,TL1,TT1\n";
    // Rows of no known shape: they cost no computation.
    for (int i = 0; i < 100 && handed_out_ < rows_; ++i, ++handed_out_) piece_ += "Q,600,180\n";
    setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
    return traits_type::to_int_type(piece_[0]);
  }

 private:
  long rows_, handed_out_ = 0;
  std::string piece_;
};

// Counts the rows written and how far the reading ran ahead of them.
class RowSink : public std::streambuf {
 public:
  explicit RowSink(const RowSource& source) : source_(source) {}
  long rows() const { return rows_; }
  long most_ahead() const { return most_ahead_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == '\n') {
      most_ahead_ = std::max(most_ahead_, source_.rows_handed_out() - rows_);
      ++rows_;
    }
    return c;
  }

 private:
  const RowSource& source_;
  long rows_ = 0, most_ahead_ = 0;
};

TEST(Batch, RowsAreWrittenAsTheyAreReadNotAfterTheWholeFile) {
  constexpr long kRows = 50000;  // 500 kB, several times what the reader holds
  RowSource source(kRows);
  RowSink sink(source);
  std::istream in(&source);
  std::ostream out(&sink);
  std::ostringstream err;
  EXPECT_EQ(run_batch(in, "pipe", out, err, false), kExitFailure);
  EXPECT_EQ(sink.rows(), kRows + 1);
  // One 64 KiB chunk of 10-byte rows, and the source's last piece.
  EXPECT_LE(sink.most_ahead(), 65536 / 10 + 100);
}

// Endless bytes, as from /dev/zero or a line of commas without end.
class EndlessSource : public std::streambuf {
 public:
  EndlessSource(std::string head, char fill) : head_(std::move(head)), piece_(4096, fill) {}
  std::size_t handed_out() const { return handed_out_; }

 protected:
  int_type underflow() override {
    if (head_given_) head_.clear();  // taken by now
    head_given_ = true;
    std::string& piece = head_.empty() ? piece_ : head_;
    setg(piece.data(), piece.data(), piece.data() + piece.size());
    handed_out_ += piece.size();
    return traits_type::to_int_type(piece[0]);
  }

 private:
  std::string head_, piece_;
  std::size_t handed_out_ = 0;
  bool head_given_ = false;
};

TEST(Batch, AnEndlessRecordIsStoppedAtTheLimitWithItsLine) {
  struct Case {
    const char* what;
    std::string head;
    char fill;
    std::string message;
  };
  const Case cases[] = {
      {"NUL bytes", "", '\0', "line 1: a record longer than 1 MiB, the limit"},
      {"commas", "shape\nL\n", ',', "line 3: a record of more than 10000 cells, the limit"},
      {"one cell", "shape\n", 'x', "line 2: a record longer than 1 MiB, the limit"},
      {"quoted lines", "shape\n\"", '\n', "line 2: a record longer than 1 MiB, the limit"},
  };
  for (const Case& c : cases) {
    EndlessSource source(c.head, c.fill);
    std::istream in(&source);
    std::ostringstream out, err;
    EXPECT_EQ(run_batch(in, "zero", out, err, false), kExitMalformed) << c.what;
    EXPECT_EQ(err.str(), "kolbrant-calc: zero, " + c.message + "\n") << c.what;
    // At the limit, give or take what the reader holds at once.
    EXPECT_LE(source.handed_out(), kMaxRecordBytes + 2 * 65536) << c.what;
  }
}

}  // namespace
}  // namespace kolbrant::cli
