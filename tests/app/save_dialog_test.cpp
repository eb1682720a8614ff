#include "app/save_dialog.h"

#include <gtest/gtest.h>

namespace kolbrant::app {
namespace {

struct SuffixCase {
  const char* typed;
  const char* written;
};

// What a name typed into a save dialog becomes, the kind's suffix being "dxf".
constexpr SuffixCase kSuffixCases[] = {
    {"", ""},                              // cancelled: nothing to write
    {"/home/u/平面", "/home/u/平面.dxf"},  // no suffix: the kind's
    {"/home/u/平面.dxf", "/home/u/平面.dxf"},
    {"/home/u/平面.DXF", "/home/u/平面.DXF"},  // the user's case kept
    {"/home/u/平面.txt", "/home/u/平面.txt"},  // a suffix of the user's own
    {"/home/u.v/平面", "/home/u.v/平面.dxf"},  // a dot in a folder is no suffix
    {"/home/u/平面.", "/home/u/平面.dxf"},     // nor a dot at the end, not doubled
    {"平面", "平面.dxf"},
};

TEST(SaveDialog, AddsTheKindsSuffixOnlyToANameWithoutOne) {
  for (const SuffixCase& c : kSuffixCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(with_default_suffix(QString::fromUtf8(c.typed), QStringLiteral("dxf")),
              QString::fromUtf8(c.written));
  }
}

}  // namespace
}  // namespace kolbrant::app
