#include "calc/system_reason.h"

#include <array>
#include <cerrno>
#include <utility>

namespace kolbrant {

namespace {

// errno values as <cerrno> names them, with what a Chinese system says.
constexpr std::array<std::pair<int, const char*>, 13> kReasons = {{
    {ENOENT, "文件或文件夹不存在"},
    {EACCES, "没有权限"},
    {EPERM, "不允许此操作"},
    {EISDIR, "这是一个文件夹"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {ENOSPC, "磁盘已满"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "磁盘是只读的"},
    {EEXIST, "文件已存在"},
    {ENAMETOOLONG, "文件名过长"},
    {ELOOP, "符号链接层数过多"},
    {EIO, "读写时出错"},
    {EFBIG, "文件过大"},
}};

}  // namespace

std::string chinese_reason(const std::error_code& error) {
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    for (const auto& [value, text] : kReasons) {
      if (error.value() == value) return text;
    }
  }
  return error.message();
}

}  // namespace kolbrant
