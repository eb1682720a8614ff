#include "app/fonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace kolbrant::app {

void register_font_substitutions() {
  QFont::insertSubstitutions(
      QStringLiteral("宋体"),
      {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
       QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
  QFont::insertSubstitutions(
      QStringLiteral("仿宋_GB2312"),
      {QStringLiteral("FangSong"), QStringLiteral("FangSong_GB2312"),
       QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                              QStringLiteral("TeX Gyre Termes")});
  QFont::insertSubstitutions(QStringLiteral("ScriptC"),
                             {QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
                              QStringLiteral("TeX Gyre Chorus")});
}

namespace {
QFont font(const QString& family, double points, bool bold = false) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}
}  // namespace

QFont application_font(const QFont& system) {
  QFont f = system;
  QStringList families = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  families << system.families();
  f.setFamilies(families);
  return f;
}

QFont song(double points, bool bold) { return font(QStringLiteral("宋体"), points, bold); }
QFont song_latin(double points, bool bold) {
  QFont f = song(points, bold);
  f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
  return f;
}
int table_row_height(const QFont& font) { return QFontMetrics(font).height() + 2; }
QFont fangsong(double points) { return font(QStringLiteral("仿宋_GB2312"), points); }
QFont script_c(double points) { return font(QStringLiteral("ScriptC"), points); }
QFont title_latin(double points) {
  QFont f = font(QStringLiteral("DejaVu Serif"), points, true);
  // The first installed family wins; a family that is missing costs a lookup.
  f.setFamilies(
      {QStringLiteral("DejaVu Serif"), QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
  return f;
}

}  // namespace kolbrant::app
