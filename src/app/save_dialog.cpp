#include "app/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace kolbrant::app {

namespace {

struct FileKind {
  const char* suffix;
  const char* filter;
};

// Indexed by SavedFile.
constexpr FileKind kKinds[] = {
    {"pdf", "PDF 文件 (*.pdf)"},
    {"dxf", "DXF 图形 (*.dxf)"},
    {"xlsx", "Excel 工作簿 (*.xlsx)"},
    {"csv", "CSV 柱表 (*.csv);;所有文件 (*)"},
    {"txt", "制表符分隔的柱表 (*.txt *.tsv);;所有文件 (*)"},
};

}  // namespace

QString with_default_suffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  // "平面." means no suffix either: the dot is not doubled.
  return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffix;
}

QString ask_save_path(QWidget* parent, const QString& title, SavedFile kind, const QString& folder,
                      const QString& name) {
  const FileKind& k = kKinds[static_cast<int>(kind)];
  const QString in = folder.isEmpty()
                         ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : folder;
  const QString path = QFileDialog::getSaveFileName(parent, title, QDir(in).filePath(name),
                                                    QString::fromUtf8(k.filter));
  return with_default_suffix(path, QString::fromUtf8(k.suffix));
}

}  // namespace kolbrant::app
