#include "cli/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "calc/evaluation.h"
#include "cli/exit_status.h"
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

const std::vector<std::string> kAppended = {"A",     "x",  "y",   "Ix",      "Iy",
                                            "b",     "h",  "Ixy", "I1",      "I2",
                                            "theta", "ix", "iy",  "warning", "error"};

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
  EXPECT_EQ(ran.status, 3) << "three rows failed";
  EXPECT_EQ(ran.err, "");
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

  // KZ1 as the window computes it, TL2 from the window's default.
  FieldStore window = fields_of(kLShape, {{TL1, "800"}, {TT1, "200"}, {TT2, "250"}});
  ASSERT_TRUE(compute(kLShape, window).ok());
  for (const Result& r : kResults) EXPECT_EQ(cell(1, name(r.field)), window.text(r.field));
  for (const Quantity& q : kExtended) EXPECT_NE(cell(1, q.name), "") << q.name;
  EXPECT_EQ(cell(1, "warning") + cell(1, "error"), "");

  // KZ2: computed, but no real section.
  EXPECT_EQ(cell(2, "A"), "0.0936");
  EXPECT_EQ(cell(2, "Ixy"), "");
  EXPECT_EQ(cell(2, "warning"), "T2 > L1");
  EXPECT_EQ(cell(2, "error"), "");

  const std::pair<std::size_t, const char*> failed[] = {
      {3, "13 type mismatch TL1"}, {4, "unknown shape Q"}, {5, "6 overflow A"}};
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
      {"shape,TL1,tl1\n", "line 1: column tl1 appears twice", 0},
      {"shape,TL1\nL,600\nL,\"6\n00\"\nL,1,2\n", "line 5: 3 cells, the header has 2", 3},
      {"shape,note\nL,\"open\nL,x\n", "line 2: unbalanced quote", 1},
  };
  for (const Case& c : cases) {
    const testing::Ran ran = run_calc({"--csv"}, c.text);
    EXPECT_EQ(ran.status, kExitMalformed) << c.text;
    EXPECT_EQ(lines_of(ran.err),
              std::vector<std::string>{"kolbrant-calc: standard input, " + c.message});
    EXPECT_EQ(records_of(ran.out).size(), c.rows_written) << c.text;
  }
}

TEST(Batch, ExitStatusCountsFailedRowsUpTo125) {
  for (const int bad : {1, 124, 125, 126, 300}) {
    std::string text = "shape,TL1\nL,600\n";
    for (int i = 0; i < bad; ++i) text += "L,x\n";
    EXPECT_EQ(run_calc({"--csv"}, text).status, std::min(bad, kExitMostFailedRows)) << bad;
  }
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
  EXPECT_EQ(run_batch(in, "pipe", out, err, false), kExitMostFailedRows);
  EXPECT_EQ(sink.rows(), kRows + 1);
  // One 64 KiB chunk of 10-byte rows, and the source's last piece.
  EXPECT_LE(sink.most_ahead(), 65536 / 10 + 100);
}

}  // namespace
}  // namespace kolbrant::cli
