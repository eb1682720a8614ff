#include "app/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUuid>
#include <sstream>
#include <string>

#include "app/choice_box.h"
#include "app/schedule_model.h"
#include "app/whole_file.h"
#include "calc/csv.h"
#include "calc/text_encoding.h"

namespace kolbrant::app {

namespace {

constexpr Encoding kEncodings[] = {Encoding::utf8,    Encoding::utf8_bom, Encoding::gbk,
                                   Encoding::gb18030, Encoding::utf16le,  Encoding::utf16be};

QString text_path(const QString& base) { return base + QStringLiteral(".txt"); }
QString lock_path(const QString& base) { return base + QStringLiteral(".lock"); }

// Writes what `write` puts out to `path` whole, as saving does: through a
// temporary file renamed once it is complete.
bool write_whole(const QString& path, const std::function<void(std::ostream&)>& write) {
  std::ostringstream text;
  write(text);
  const std::string bytes = std::move(text).str();
  return !save_whole_file(path, FileAction::save, [&bytes](QIODevice& file) {
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
  });
}

}  // namespace

QString recovery_folder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/recovery");
}

RecoveryCopy::RecoveryCopy(const QString& folder)
    : base_(folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

RecoveryCopy::~RecoveryCopy() { remove(); }

bool RecoveryCopy::write(ScheduleModel& model, const QString& file) {
  if (!lock_) {
    if (!QDir().mkpath(QFileInfo(base_).path())) return false;
    auto lock = std::make_unique<QLockFile>(lock_path(base_));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
  }
  // A character the file's encoding cannot hold, which saving would ask
  // about, makes the copy UTF-8; the file's own encoding is kept beside it,
  // so that the restored schedule asks the same when it is saved.
  const Encoding encoding = model.format().encoding;
  const QByteArray about =
      file.toUtf8() + '\n' + QByteArray::fromStdString(std::string(encoding_name(encoding))) + '\n';
  if (!write_whole(text_path(base_),
                   [&](std::ostream& out) { out.write(about.data(), about.size()); })) {
    return false;
  }
  struct SetBack {
    ScheduleModel& model;
    Encoding encoding;
    ~SetBack() { model.set_encoding(encoding); }
  } set_back{model, encoding};
  if (model.first_unencodable()) model.set_encoding(Encoding::utf8_bom);
  bool ok = false;
  try {
    ok = write_whole(csv_path(), [&](std::ostream& out) { model.write_csv(out); });
  } catch (const CsvError&) {  // a record longer than a file may hold: saving refuses it too
  } catch (const EncodingError&) {
  }
  written_ = written_ || ok;
  return ok;
}

void RecoveryCopy::remove() {
  if (!lock_) return;
  QFile::remove(csv_path());
  QFile::remove(text_path(base_));
  lock_.reset();  // the lock file last: until then the copy is this window's
  written_ = false;
}

std::vector<LeftBehind> left_behind(const QString& folder) {
  std::vector<LeftBehind> found;
  const QDir dir(folder);
  for (const QFileInfo& csv :
       dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Time)) {
    const QString base = csv.absolutePath() + QLatin1Char('/') + csv.completeBaseName();
    QLockFile lock(lock_path(base));
    lock.setStaleLockTime(0);  // a live program's copy is its own however old
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    QFile text(text_path(base));
    QString file;
    std::optional<Encoding> encoding;
    if (text.open(QIODevice::ReadOnly)) {
      file = QString::fromUtf8(text.readLine());
      if (file.endsWith(QLatin1Char('\n'))) file.chop(1);
      const std::string name = text.readLine().trimmed().toStdString();
      for (const Encoding e : kEncodings) {
        if (encoding_name(e) == name) encoding = e;
      }
    }
    found.push_back({csv.absoluteFilePath(), file, encoding, csv.lastModified(), base});
  }
  return found;
}

void forget(const LeftBehind& copy) {
  QFile::remove(copy.csv);
  QFile::remove(text_path(copy.base));
  QFile::remove(lock_path(copy.base));
}

RecoveryAnswer ask_to_recover(QWidget* parent, const std::vector<LeftBehind>& copies) {
  QStringList lines;
  for (const LeftBehind& c : copies) {
    const QString name =
        c.file.isEmpty() ? QStringLiteral("未命名的柱表") : QFileInfo(c.file).fileName();
    lines << QStringLiteral("  %1（%2）")
                 .arg(name, c.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  }
  switch (ask_choice(parent, QMessageBox::Question, QStringLiteral("恢复柱表"),
                     QStringLiteral("Kolbrant 上次没有正常关闭，以下柱表有未保存的修改：\n\n%1\n\n"
                                    "恢复后请核对并保存。")
                         .arg(lines.join(QLatin1Char('\n'))),
                     {{QStringLiteral("恢复"), QMessageBox::AcceptRole},
                      {QStringLiteral("丢弃"), QMessageBox::DestructiveRole},
                      {QStringLiteral("以后再说"), QMessageBox::RejectRole}},
                     0, 2)) {
    case 0:
      return RecoveryAnswer::restore;
    case 1:
      return RecoveryAnswer::discard;
    default:
      return RecoveryAnswer::later;
  }
}

}  // namespace kolbrant::app
