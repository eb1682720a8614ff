#include "app/program_icon.h"

namespace kolbrant::app {

QIcon program_icon() {
  // The sizes come from the build, which installs the same files for the desktop.
  constexpr int kSizes[] = {KOLBRANT_WINDOW_ICON_SIZES};
  QIcon icon;
  // With its size given, an image is only decoded when that size is asked for.
  for (int size : kSizes) {
    icon.addFile(QStringLiteral(":/icons/kolbrant-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace kolbrant::app
