#include "app/section_corners.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/corner_commands.h"
#include "procedure/number_text.h"

namespace kolbrant::app {

namespace {

// The shortest text that reads back as the same double.
std::string exact(double v) {
  std::array<char, 32> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v).ptr;
  return {buffer.data(), end};
}

}  // namespace

QString ring_name(std::size_t ring) {
  return ring == 0 ? QStringLiteral("外轮廓") : QStringLiteral("孔 %1").arg(ring);
}

SectionCorners::SectionCorners(QObject* parent) : QObject(parent) { rings_.push_back(make_ring()); }

CornerModel* SectionCorners::make_ring(const CornerTexts& corners) {
  auto* model = new CornerModel(&undo_, this);
  model->replace(corners);
  connect(model, &CornerModel::corners_changed, this, [this, model] {
    if (std::ranges::find(rings_, model) != rings_.end()) emit corners_changed();
  });
  return model;
}

void SectionCorners::add_hole() {
  std::vector<CornerModel*> after = rings_;
  after.push_back(make_ring());
  undo_.push(
      new SetRingsCommand(this, QStringLiteral("添加孔 %1").arg(after.size() - 1), after, source_));
}

void SectionCorners::remove_hole(int ring) {
  if (ring < 1 || ring >= static_cast<int>(rings_.size())) return;
  std::vector<CornerModel*> after = rings_;
  after.erase(after.begin() + ring);
  undo_.push(new SetRingsCommand(this, QStringLiteral("删除孔 %1").arg(ring), after, source_));
}

void SectionCorners::replace_rings(const std::vector<CornerTexts>& rings, const QString& text,
                                   const std::optional<QString>& source) {
  std::vector<CornerModel*> after;
  for (const CornerTexts& ring : rings) after.push_back(make_ring(ring));
  if (after.empty()) after.push_back(make_ring());
  undo_.push(new SetRingsCommand(this, text, after, source.value_or(source_)));
}

void SectionCorners::set_source(const QString& source) {
  if (source == source_) return;
  source_ = source;
  emit source_changed();
}

void SectionCorners::set_rings(std::vector<CornerModel*> rings) {
  rings_ = std::move(rings);
  emit rings_changed();
  emit corners_changed();
}

bool SectionCorners::has_corners() const {
  for (const CornerModel* ring : rings_) {
    for (const CornerText& c : ring->corners()) {
      if (!c.u.trimmed().isEmpty() || !c.v.trimmed().isEmpty()) return true;
    }
  }
  return false;
}

std::variant<PolygonTexts, QString> SectionCorners::texts() const {
  PolygonTexts texts;
  for (std::size_t r = 0; r < rings_.size(); ++r) {
    std::string list;
    int row = 0;
    for (const CornerText& c : rings_[r]->corners()) {
      ++row;
      const QString u = c.u.trimmed(), v = c.v.trimmed();
      if (u.isEmpty() && v.isEmpty()) continue;
      for (const auto& [name, text] : {std::pair{'u', u}, std::pair{'v', v}}) {
        const QString at = QStringLiteral("%1 第 %2 行：").arg(ring_name(r)).arg(row);
        if (text.isEmpty()) return at + QStringLiteral("缺少 %1").arg(name);
        const QByteArray utf8 = text.toUtf8();
        const auto read = read_number({utf8.constData(), std::size_t(utf8.size())});
        if (!std::holds_alternative<double>(read)) {
          return at + QStringLiteral("%1“%2”不是数").arg(name).arg(text);
        }
        if (!list.empty()) list += name == 'u' ? ' ' : ',';
        list += exact(std::get<double>(read));
      }
    }
    if (r == 0) {
      texts.outline = std::move(list);
    } else if (!list.empty()) {
      texts.holes.push_back(std::move(list));
    }
  }
  return texts;
}

}  // namespace kolbrant::app
