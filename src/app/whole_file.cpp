#include "app/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kolbrant::app {

namespace {

QString likely_cause(FileAction action, const QFileInfo& file) {
  const QFileInfo folder(file.absolutePath());
  if (action == FileAction::open) {
    if (!file.exists()) return QStringLiteral("文件不存在");
    if (file.isDir()) return QStringLiteral("这是一个文件夹，不是文件");
    if (!file.isReadable()) return QStringLiteral("没有读取它的权限");
    return QStringLiteral("读取时出错");
  }
  if (!folder.exists()) return QStringLiteral("文件夹不存在");
  if (file.exists() && !file.isFile())
    return QStringLiteral("这不是普通文件（是文件夹或设备），不能写入");
  if (file.exists() && !file.isWritable())
    return QStringLiteral("文件是只读的，或没有写入它的权限");
  if (!folder.isWritable()) return QStringLiteral("没有在这个文件夹中写入的权限，或磁盘是只读的");
  return QStringLiteral("写入时出错");
}

}  // namespace

QString file_failure(FileAction action, const QString& path, const QString& system_reason) {
  static const QString kVerbs[] = {QStringLiteral("打开"), QStringLiteral("保存"),
                                   QStringLiteral("导出")};
  QString text = QStringLiteral("无法%1“%2”：%3。")
                     .arg(kVerbs[static_cast<int>(action)], QDir::toNativeSeparators(path),
                          likely_cause(action, QFileInfo(path)));
  if (!system_reason.isEmpty()) text += QStringLiteral("\n系统的说明：%1").arg(system_reason);
  return text;
}

std::optional<QString> save_whole_file(const QString& path, FileAction action,
                                       const std::function<bool(QIODevice& file)>& write) {
  // A device or a folder is never renamed over: QSaveFile would.
  if (const QFileInfo target(path); target.exists() && !target.isFile()) {
    return file_failure(action, path, {});
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file_failure(action, path, file.errorString());
  if (!write(file)) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return file_failure(action, path, reason);
  }
  if (!file.commit()) return file_failure(action, path, file.errorString());
  return std::nullopt;
}

}  // namespace kolbrant::app
