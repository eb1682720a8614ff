#pragma once

#include <QString>

class QWidget;

namespace kolbrant::app {

// The kinds of file the program writes, each with its filter in the save
// dialog and the suffix a name typed without one gets.
enum class SavedFile { Pdf, Dxf, Excel, Csv, TabSeparated };

// Asks where to write a file of the kind, proposing the name in the folder,
// or in the user's documents folder where there is none (a file not saved
// yet). The path chosen, with the kind's suffix where its name has none;
// empty when the user cancels.
QString ask_save_path(QWidget* parent, const QString& title, SavedFile kind, const QString& folder,
                      const QString& name);

// The path with "." and the suffix added when its file name has no suffix of
// its own; an empty path stays empty.
QString with_default_suffix(const QString& path, const QString& suffix);

}  // namespace kolbrant::app
