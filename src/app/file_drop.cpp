#include "app/file_drop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kolbrant::app {

DroppedFile dropped_file(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("tsv") ||
      suffix == QLatin1String("txt")) {
    return {DroppedKind::schedule, path};
  }
  if (suffix == QLatin1String("dxf")) return {DroppedKind::drawing, path};
  return {};
}

}  // namespace kolbrant::app
