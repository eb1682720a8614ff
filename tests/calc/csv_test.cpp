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
    bool bom;
    std::string_view ending;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFshape,TL1\r\nL,600\r\n", true, "\r\n"},
      {"\xEF\xBB\xBF\"shape\",TL1\r\nL,600", true, "\r\n"},
      {"shape,TL1\nL,600\n", false, "\n"},
      {"shape,TL1\nL,600", false, "\n"},
      {"shape,TL1\rL,600\r", false, "\r"},  // an old spreadsheet's export
      {"\xEF\xBB\xBF\"shape\",TL1\r\rL,600", true, "\r"},
      {"shape,TL1\rL,600\n", false, "\r"},  // the header's ending is the file's
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    Records records;
    for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
    EXPECT_EQ(records, (Records{{"shape", "TL1"}, {"L", "600"}})) << c.text;
    EXPECT_EQ(reader.encoding(), c.bom ? Encoding::utf8_bom : Encoding::utf8) << c.text;
    EXPECT_EQ(reader.line_ending(), c.ending) << c.text;
    EXPECT_EQ(reader.crlf(), c.ending == "\r\n") << c.text;
  }
}

TEST(CsvReader, EmptyLinesAreSkippedAndLinesAreCountedThroughQuotedBreaks) {
  struct Case {
    std::string text;
    std::vector<std::pair<long, std::vector<std::string>>> records;  // with their lines
  };
  const Case cases[] = {
      {"a\n\n\"x\ny\",lone\rcr\n\r\nb\n\n",
       {{1, {"a"}}, {3, {"x\ny", "lone"}}, {5, {"cr"}}, {7, {"b"}}}},
      {"shape\r\"a\rb\"\r\rL\r", {{1, {"shape"}}, {2, {"a\rb"}}, {5, {"L"}}}},
      {"shape\r\n\"a\r\nb\",c\r\n\r\nL\r\n", {{1, {"shape"}}, {2, {"a\r\nb", "c"}}, {5, {"L"}}}},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    std::vector<std::string> cells;
    std::vector<std::pair<long, std::vector<std::string>>> seen;
    while (reader.next(cells)) seen.push_back({reader.line(), cells});
    EXPECT_EQ(seen, c.records) << c.text;
  }
}

TEST(CsvReader, MalformedQuotingIsReportedWithItsLine) {
  struct Case {
    std::string text;
    long line;
    std::string what;
  };
  const Case cases[] = {
      {"shape\nL,\"open\n\nstill open", 2, "unbalanced quote"},
      {"shape\n\"a\nb\",\"c\"d\n", 3, "text after a closing quote"},
      {"shape\n\"a\"b\n", 2, "text after a closing quote"},
      {"shape\n\"a\" \rb\n", 2, "text after a closing quote"},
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

// What the cells do not say of a record is kept in its form, so that it can
// be written back as it was: empty lines before it, quotes nothing needs, a
// bare quote inside a cell (taken as it is, as spreadsheets take it), and
// its own line end.
TEST(CsvReader, TheFormOfARecordKeepsWhatItsCellsDoNotSay) {
  using Cell = RecordForm::Cell;
  struct Case {
    std::string text;
    std::vector<std::string> cells;  // of the last record
    RecordForm form;                 // of the last record
    std::string after;               // the empty lines after it
  };
  const Case cases[] = {
      {"a\nb,c\n", {"b", "c"}, {"", {}, "\n"}, ""},
      {"a\n\n\r\nb,c", {"b", "c"}, {"\n\r\n", {}, ""}, ""},
      {"a\r\nb,\"c\"\r\n\r\n\r\n", {"b", "c"}, {"", {Cell{1, "c", "\"c\""}}, "\r\n"}, "\r\n\r\n"},
      {"a\n\"b\",12\",\"x,y\",\"\"\r",
       {"b", "12\"", "x,y", ""},
       {"", {Cell{0, "b", "\"b\""}, Cell{1, "12\"", "12\""}, Cell{3, "", "\"\""}}, "\r"},
       ""},
      {"a\nsay \"hi\",\"\"\"q\"\"\"\n",
       {"say \"hi\"", "\"q\""},
       {"", {Cell{0, "say \"hi\"", "say \"hi\""}}, "\n"},
       ""},  // the second as the writer quotes
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    std::vector<std::string> cells, last;
    RecordForm form;
    while (reader.next(cells)) {
      last = cells;
      form = reader.form();
    }
    EXPECT_EQ(last, c.cells) << c.text;
    EXPECT_EQ(form, c.form) << c.text;
    EXPECT_EQ(reader.form().before, c.after) << c.text;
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

TEST(CsvReader, ARecordBeyondTheLimitsIsRefusedAtTheLimitWithItsLine) {
  const std::string kLong(kMaxRecordBytes, 'x');
  struct Case {
    std::string text;
    std::string what;  // at line 2; "" where the record is within the limits
  };
  std::string quoted_lines = "\"";  // a record of many physical lines
  for (std::size_t i = 0; i < kMaxRecordBytes / 2; ++i) quoted_lines += "a\n";
  const Case cases[] = {
      {"shape\n" + kLong + "\nL\n", ""},
      {"shape\n" + kLong + "x\nL\n", "a record longer than 1 MiB, the limit"},
      {"shape\n" + kLong.substr(3) + ",\"\"\"\",\n",
       ""},  // commas and quotes count as cell text does
      {"shape\n" + kLong.substr(2) + ",\"\"\"\",\n", "a record longer than 1 MiB, the limit"},
      {"shape\n" + quoted_lines + "b\"\n", "a record longer than 1 MiB, the limit"},
      {"shape\n" + std::string(kMaxRecordCells - 1, ',') + "\n", ""},
      {"shape\n" + std::string(kMaxRecordCells, ',') + "\n",
       "a record of more than 10000 cells, the limit"},
  };
  for (const Case& c : cases) {
    const std::string head = c.text.substr(0, 20);
    try {
      const Records records = records_of(c.text);
      EXPECT_EQ(c.what, "") << head;
      EXPECT_GE(records.size(), 2u) << head;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.what, c.what) << head;
      EXPECT_EQ(e.line, 2) << head;
    }
  }
}

TEST(CsvReader, AReadErrorGivesTheWholeRecordsBeforeItAndNeverACutOne) {
  struct Case {
    std::string text;  // then the error
    Records whole;
  };
  const Case cases[] = {
      {"shape,TL1\nL,600\nL,6", {{"shape", "TL1"}, {"L", "600"}}},
      {"shape,TL1\nL,600\n", {{"shape", "TL1"}, {"L", "600"}}},
      {"shape,TL1\nL,\"6\n", {{"shape", "TL1"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    testing::FailingSource source(c.text, std::errc::io_error);
    std::istream in(&source);
    Records records;
    try {
      CsvReader reader(in);
      for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
      ADD_FAILURE() << "no read error: " << c.text;
    } catch (const CsvReadError& e) {
      EXPECT_EQ(e.reason, std::make_error_code(std::errc::io_error).message());
    }
    EXPECT_EQ(records, c.whole) << c.text;
  }
}

// Excel's "Unicode text" and .tsv files: the first record's delimiter, the
// one under which fewer of its bytes stand bare where a writer would have
// quoted them, is the file's.
TEST(CsvReader, TabSeparatedTextIsReadLikeCommaSeparated) {
  struct Case {
    std::string text;
    char delimiter;
    Records records;
  };
  const Case cases[] = {
      {"shape\tTL1\r\nL\t\"6,0\"\r\n", '\t', {{"shape", "TL1"}, {"L", "6,0"}}},
      {"\n\nshape\tnote\nL\ta, b\tc\n", '\t', {{"shape", "note"}, {"L", "a, b", "c"}}},
      {"\"a\tb\",shape\nx,L\n", ',', {{"a\tb", "shape"}, {"x", "L"}}},
      {"\"a,b,c\"\tshape\nx\tL\n", '\t', {{"a,b,c", "shape"}, {"x", "L"}}},
      {"shape\nL\tT\n", ',', {{"shape"}, {"L\tT"}}},  // no delimiter: a comma
      // A bare quote opens no quoted cell, here nor where the delimiter is sought.
      {"shape,12\"\nL,\"a\tb\tc\"\n", ',', {{"shape", "12\""}, {"L", "a\tb\tc"}}},
      {"\"x\"\"\t\",b\"\tc\nL,\"\t\t\"\n", ',', {{"x\"\t", "b\"\tc"}, {"L", "\t\t"}}},
      // A quote after a comma in tab-separated text is no opening quote
      // either; read as one, the commas of a later cell outnumbered the tabs.
      {"shape\tnote\ta,\"b\nL\tx\t\"c,d,e,f\"\n",
       '\t',
       {{"shape", "note", "a,\"b"}, {"L", "x", "c,d,e,f"}}},
      // As the writer writes a cell with commas in tab-separated text: its
      // commas outnumber the tabs, but its quotes, read with commas, stand
      // bare inside cells.
      {"s\t\"p,q,r\"\nL\tx\n", '\t', {{"s", "p,q,r"}, {"L", "x"}}},
      {"a\t\"1,2\"\t\"3,4\"\nL,x\n", '\t', {{"a", "1,2", "3,4"}, {"L,x"}}},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    Records records;
    for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
    EXPECT_EQ(records, c.records) << c.text;
    EXPECT_EQ(reader.delimiter(), c.delimiter) << c.text;
  }
}

// Whether a record is read with a delimiter whatever follows it: not where
// a quote the record leaves open could close in a later line.
TEST(CsvReader, ReadWithDecidesOnlyWhatTheRecordAloneDecides) {
  struct Case {
    std::string record;
    bool tab, comma;
  };
  const Case cases[] = {
      {"id,shape,TL1\n", false, true},
      {"id\tshape\tTL1\n", true, false},
      {"s\t\"p,q,r\"\n", true, false},
      {"shape\t\",\"\t\",\"\"\"\"o\"\n", true, false},  // as the writer quotes ,""o
      {"shape\t\",\"\t,\"\"o\n", false, false},         // open read with commas
      {"a,\"b\tc\n", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_with(c.record, '\t'), c.tab) << c.record;
    EXPECT_EQ(read_with(c.record, ','), c.comma) << c.record;
  }
}

TEST(CsvReader, BytesOfNoEncodingAreAMalformedFileAtTheirLine) {
  try {
    records_of("shape,note\r\nL,\xCA\xAE\r\n\"two\r\nlines\",\xFF\r\n");
    ADD_FAILURE() << "accepted";
  } catch (const CsvError& e) {
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.what, "bytes that are neither UTF-8 nor GBK/GB18030");
    EXPECT_FALSE(e.chinese.empty());
  }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBackUnchanged) {
  const std::vector<std::string> cells = {"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r",
                                          "",      "十",  " spaced ",   "\"\"q\"",    "t\tt"};
  for (const char delimiter : {',', '\t'}) {
    std::ostringstream out;
    CsvWriter writer(out, "\r\n", delimiter);
    for (int row = 0; row < 2; ++row) {
      for (const std::string& cell : cells) writer.cell(cell);
      writer.end_row();
    }
    std::string line =
        "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",,十, spaced "
        ",\"\"\"\"\"q\"\"\",\"t\tt\"\r\n";
    if (delimiter == '\t') {
      line =
          "plain\t\"a,b\"\t\"say \"\"hi\"\"\"\t\"two\nlines\"\t\"cr\r\"\t\t十\t spaced "
          "\t\"\"\"\"\"q\"\"\"\t\"t\tt\"\r\n";
    }
    EXPECT_EQ(out.str(), line + line);
    EXPECT_EQ(records_of(out.str()), (Records{cells, cells}));
  }
}

TEST(CsvWriter, FirstCellBeginningWithAByteOrderMarkSurvivesTheRoundTrip) {
  // Bare at the start of a file, the mark would be read as the file's own;
  // anywhere else it is written as it is, the same bytes whichever encoding
  // the file is then read in (a quoted cell in one and a bare one in the
  // other, a computed file would not compute to itself).
  std::ostringstream out;
  CsvWriter writer(out, "\n");
  writer.cell("\xEF\xBB\xBFid");
  writer.cell("\xEF\xBB\xBFl0");
  writer.end_row();
  writer.cell("\xEF\xBB\xBFKZ1");
  writer.cell("L");
  writer.end_row();
  EXPECT_EQ(out.str(),
            "\"\xEF\xBB\xBFid\",\xEF\xBB\xBFl0\n"
            "\xEF\xBB\xBFKZ1,L\n");
  EXPECT_EQ(records_of(out.str()),
            (Records{{"\xEF\xBB\xBFid", "\xEF\xBB\xBFl0"}, {"\xEF\xBB\xBFKZ1", "L"}}));

  // 锘 first: written in GBK its bytes EF BB, with a next character's BF, would be the mark.
  std::ostringstream gbk;
  CsvWriter first_in_gbk(gbk, "\n");
  first_in_gbk.cell("\xE9\x94\x98\xE5\xBF\x83id");  // 锘心id
  first_in_gbk.cell("\xE9\x94\x98");
  first_in_gbk.end_row();
  EXPECT_EQ(gbk.str(), "\"\xE9\x94\x98\xE5\xBF\x83id\",\xE9\x94\x98\n");
}

}  // namespace
}  // namespace kolbrant
