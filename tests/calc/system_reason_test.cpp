#include "calc/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace kolbrant {
namespace {

// The reasons a user meets in Chinese, as the windows speak; any other as the
// system gives it.
TEST(ChineseReason, SaysTheUsualReasonsInChineseAndAnyOtherAsTheSystemDoes) {
  EXPECT_EQ(chinese_reason(std::error_code(ENOENT, std::generic_category())), "文件或文件夹不存在");
  EXPECT_EQ(chinese_reason(std::make_error_code(std::errc::no_space_on_device)), "磁盘已满");
  EXPECT_EQ(chinese_reason(std::make_error_code(std::errc::read_only_file_system)), "磁盘是只读的");
  const std::error_code odd = std::make_error_code(std::errc::connection_reset);
  EXPECT_EQ(chinese_reason(odd), odd.message());
  // As the file system library reports a file that is not there.
  std::error_code missing;
  EXPECT_EQ(std::filesystem::file_size("/no/such/folder/kz.dxf", missing),
            static_cast<std::uintmax_t>(-1));
  EXPECT_EQ(chinese_reason(missing), "文件或文件夹不存在");
}

}  // namespace
}  // namespace kolbrant
