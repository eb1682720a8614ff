#include "app/program_icon.h"

#include <gtest/gtest.h>

namespace kolbrant::app {
namespace {

// Every size the icon offers must load from the resource at that very size:
// a file missing from the resource gives a null picture.
TEST(ProgramIcon, OffersSeveralSizesAndEachLoadsAtItsOwnSize) {
  const QIcon icon = program_icon();
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_GE(sizes.size(), 2);
  for (const QSize& size : sizes) {
    const QImage image = icon.pixmap(size).toImage();
    EXPECT_FALSE(image.isNull()) << size.width();
    EXPECT_EQ(image.size(), size);
  }
}

}  // namespace
}  // namespace kolbrant::app
