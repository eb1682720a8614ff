#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "calc/exit_status.h"
#include "run_calc.h"
#include "support/schedule_files.h"

namespace kolbrant::cli {
namespace {

using testing::run_calc;
using testing::ScheduleFile;

class EveryEncoding : public ::testing::TestWithParam<ScheduleFile> {};

// A computed file computes to itself: every byte comes back in the file's
// encoding, mark, delimiter and line end, from a file or standard input, and
// so does the same file with a cell edited.
TEST_P(EveryEncoding, AScheduleIsWrittenBackInItsOwnEncodingByteForByte) {
  const ScheduleFile& file = GetParam();
  const std::string path = testing::schedule_path(file);
  const std::string bytes = testing::bytes_of(path);
  ASSERT_FALSE(bytes.empty()) << path;
  const testing::Ran from_file = run_calc({"--csv", path});
  EXPECT_EQ(from_file.status, kExitOk) << from_file.err;
  EXPECT_EQ(from_file.out, bytes);
  const testing::Ran from_input = run_calc({"--csv"}, bytes);
  EXPECT_EQ(from_input.out, bytes);

  const std::string edited = testing::edited_bytes(file);
  ASSERT_NE(edited, bytes);
  EXPECT_EQ(run_calc({"--csv"}, edited).out, edited);
}

INSTANTIATE_TEST_SUITE_P(Files, EveryEncoding, ::testing::ValuesIn(testing::kScheduleFiles),
                         testing::file_name);

// The results of a file's rows are written in its encoding too: 对称 in GBK.
TEST(Encoding, ResultsAreWrittenInTheInputsEncoding) {
  const std::string gbk_shape_header = "\xBD\xD8\xC3\xE6\xD0\xCE\xD7\xB4";  // 截面形状
  const testing::Ran ran = run_calc({"--csv"}, gbk_shape_header + ",TL1\r\n\xCA\xAE,500\r\n");
  EXPECT_EQ(ran.status, kExitOk) << ran.err;
  EXPECT_NE(ran.out.find("\xCA\xAE,500,"), std::string::npos) << "十 as it was";
  EXPECT_NE(ran.out.find(",\xB6\xD4\xB3\xC6,\xB6\xD4\xB3\xC6,"), std::string::npos)
      << "x and y 对称, in GBK";
}

// A cross's 对称 is written before the file's first character beyond ASCII,
// a note far down: the file is read ahead for its encoding, and the whole
// output is GBK, from a file (read ahead and again) or standard input.
TEST(Encoding, AResultBeyondAsciiBeforeTheFilesFirstWaitsForItsEncoding) {
  std::string bytes = "id,shape,TL1,note\r\nKZ1,cross,500,\r\n";
  for (int i = 2; i < 4000; ++i) bytes += "KZ" + std::to_string(i) + ",L,600,x\r\n";
  bytes += "KZ4000,L,600,\xBD\xC7\xD6\xF9\r\n";  // 角柱, 100 KiB in
  const std::string path = ::testing::TempDir() + "kolbrant-late-gbk.csv";
  {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  }
  for (const testing::Ran& ran : {run_calc({"--csv", path}), run_calc({"--csv"}, bytes)}) {
    EXPECT_EQ(ran.status, kExitOk) << ran.err;
    EXPECT_NE(ran.out.find("KZ1,cross,500,,0.1656,\xB6\xD4\xB3\xC6,\xB6\xD4\xB3\xC6,"),
              std::string::npos)
        << "对称 in GBK";
    EXPECT_NE(ran.out.find("KZ4000,L,600,\xBD\xC7\xD6\xF9,"), std::string::npos)
        << "角柱 as it was";
  }
  std::remove(path.c_str());
}

TEST(Encoding, BytesOfNoEncodingAreAMalformedFileWithTheirLine) {
  const testing::Ran ran = run_calc({"--csv"}, "shape,note\r\nL,\xCA\xAE\r\nL,\xFF\r\n");
  EXPECT_EQ(ran.status, kExitMalformed);
  EXPECT_EQ(testing::lines_of(ran.err).back(),
            "kolbrant-calc: standard input, line 3: bytes that are neither UTF-8 nor GBK/GB18030");
}

}  // namespace
}  // namespace kolbrant::cli
