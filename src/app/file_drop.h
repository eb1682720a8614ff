#pragma once

#include <QString>

class QMimeData;

namespace kolbrant::app {

// What a file dropped on a window is taken for, by its name's ending: a
// column schedule (.csv, .tsv, .txt, as the schedule window opens them) or a
// drawing (.dxf, as 自定义截面 imports it).
enum class DroppedKind { none, schedule, drawing };

struct DroppedFile {
  DroppedKind kind = DroppedKind::none;
  QString path;
};

// The one local file a drag brings; none for several files, for text or for
// a web address, so that a drop never opens what the user did not mean.
DroppedFile dropped_file(const QMimeData* mime);

}  // namespace kolbrant::app
