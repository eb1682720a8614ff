#include "app/program_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace kolbrant::app {

QIcon program_icon() {
  // The sizes come from the build, which installs the same files for the desktop.
  constexpr int kSizes[] = {KOLBRANT_WINDOW_ICON_SIZES};
  QIcon icon;
  for (int size : kSizes) {
    // Read as PNG outright: guessing the format would load every image format
    // plugin, a twentieth of the start-up.
    QImageReader reader(QStringLiteral(":/icons/kolbrant-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

}  // namespace kolbrant::app
