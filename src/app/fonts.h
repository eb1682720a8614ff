#pragma once

#include <QFont>

namespace kolbrant::app {

// The designs name Windows fonts; map them to installed faces of the same
// kind: "宋体" to a Song (Ming) face, "仿宋_GB2312" to a FangSong or Kai face,
// "ScriptC" to a script face.
void register_font_substitutions();

QFont song(double points, bool bold = false);  // "宋体"
QFont fangsong(double points);                 // "仿宋_GB2312"
QFont script_c(double points);                 // "ScriptC"

}  // namespace kolbrant::app
