#include "calc/csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/csv_fixture.h"

namespace kolbrant {
namespace {

using Records = std::vector<std::vector<std::string>>;
using testing::records_of;

TEST(CsvReader, QuotedCellsKeepCommasQuotesAndLineBreaks) {
  EXPECT_EQ(records_of("a,\"b,c\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"\",\n"),
            (Records{{"a", "b,c", "say \"hi\"", "two\r\nlines", "", ""}}));
}

TEST(CsvReader, ByteOrderMarkAndLineEndsAreDroppedAndRemembered) {
  struct Case {
    std::string text;
    bool bom, crlf;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFshape,TL1\r\nL,600\r\n", true, true},
      {"\xEF\xBB\xBF\"shape\",TL1\r\nL,600", true, true},
      {"shape,TL1\nL,600\n", false, false},
      {"shape,TL1\nL,600", false, false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    Records records;
    for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
    EXPECT_EQ(records, (Records{{"shape", "TL1"}, {"L", "600"}})) << c.text;
    EXPECT_EQ(reader.byte_order_mark(), c.bom) << c.text;
    EXPECT_EQ(reader.crlf(), c.crlf) << c.text;
  }
}

TEST(CsvReader, EmptyLinesAreSkippedAndLinesAreCountedThroughQuotedBreaks) {
  std::istringstream in("a\n\n\"x\ny\",lone\rcr\n\r\nb\n\n");
  CsvReader reader(in);
  std::vector<std::string> cells;
  std::vector<std::pair<long, std::vector<std::string>>> seen;
  while (reader.next(cells)) seen.push_back({reader.line(), cells});
  EXPECT_EQ(seen, (std::vector<std::pair<long, std::vector<std::string>>>{
                      {1, {"a"}}, {3, {"x\ny", "lone\rcr"}}, {6, {"b"}}}));
}

TEST(CsvReader, MalformedQuotingIsReportedWithItsLine) {
  struct Case {
    std::string text;
    long line;
    std::string what;
  };
  const Case cases[] = {
      {"shape\nL,\"open\n\nstill open", 2, "unbalanced quote"},
      {"shape\n\"a\nb\",c\"d\n", 3, "quote inside an unquoted cell"},
      {"shape\n\"a\"b\n", 2, "text after a closing quote"},
      {"shape\n\"a\"\rb\n", 2, "text after a closing quote"},
  };
  for (const Case& c : cases) {
    try {
      records_of(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_EQ(e.what, c.what) << c.text;
    }
  }
}

TEST(CsvReader, RecordsThatCrossTheReadChunkAreWhole) {
  // The reader takes 64 KiB at a time: put a CRLF and a doubled quote on
  // every position around that boundary.
  for (std::size_t length = 65531; length <= 65537; ++length) {
    const std::string long_cell(length, 'a');
    EXPECT_EQ(records_of(long_cell + "\r\n\"b\"\"\",c\r\n"), (Records{{long_cell}, {"b\"", "c"}}))
        << length;
  }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBackUnchanged) {
  const std::vector<std::string> cells = {"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r",
                                          "",      "十",  " spaced ",   "\"\"q\""};
  std::ostringstream out;
  CsvWriter writer(out, "\r\n");
  for (int row = 0; row < 2; ++row) {
    for (const std::string& cell : cells) writer.cell(cell);
    writer.end_row();
  }
  const std::string line =
      "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",,十, spaced ,\"\"\"\"\"q\"\"\"\r\n";
  EXPECT_EQ(out.str(), line + line);
  EXPECT_EQ(records_of(out.str()), (Records{cells, cells}));
}

TEST(CsvWriter, FirstCellBeginningWithAByteOrderMarkSurvivesTheRoundTrip) {
  // Bare at the start of a file, the mark would be read as the file's own.
  std::ostringstream out;
  CsvWriter writer(out, "\n");
  writer.cell("\xEF\xBB\xBFid");
  writer.cell("shape");
  writer.end_row();
  EXPECT_EQ(out.str(), "\"\xEF\xBB\xBFid\",shape\n");
  EXPECT_EQ(records_of(out.str()), (Records{{"\xEF\xBB\xBFid", "shape"}}));
}

}  // namespace
}  // namespace kolbrant
