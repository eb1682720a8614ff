#pragma once

#include <QFont>

namespace kolbrant::app {

// The designs name Windows fonts; map them to installed faces of the same
// kind: "宋体" to a Song (Ming) face, "仿宋_GB2312" to a FangSong or Kai face,
// "ScriptC" to a script face, "Times New Roman" to a Times-like face.
void register_font_substitutions();

// The application's font, for the windows that take the system's (the
// column schedule, dialogs, menus): under a Chinese locale the system's sans
// font is a CJK face whose "l" is drawn almost as "1", and a schedule's
// header "l0(mm)" read as "10(mm)". Its Latin letters come from a plain sans
// face (DejaVu Sans, else Liberation Sans), everything else from `system`.
QFont application_font(const QFont& system);

QFont song(double points, bool bold = false);  // "宋体"
// 宋体 with the Latin letters and digits of a Times face ("Times New Roman"
// or its stand-in), as Chinese engineering documents set them: the Song
// faces at hand draw "l" almost as "1", and the effective length "l0" would
// read as "10". For the windows and sheets that are Kolbrant's own; the
// calculator windows keep 宋体 alone, as designed.
QFont song_latin(double points, bool bold = false);
// The rows of a table in song_latin: its height holds the Times face's
// leading already, and 2 px more keep the text off the grid. (宋体 alone has
// none, and its tables in the calculator windows take more.)
int table_row_height(const QFont& font);
QFont fangsong(double points);  // "仿宋_GB2312"
QFont script_c(double points);  // "ScriptC"
// The main window's title "Kolbrant": the Latin letters of the Song faces at
// hand draw "l" almost as "1", so the title has a serif Latin face of its
// own: DejaVu Serif where it is installed (a TrueType face that loads in a
// millisecond, where the Type 1 Times stand-ins take several), else Times New
// Roman or a stand-in, and 宋体 for anything else.
QFont title_latin(double points);

}  // namespace kolbrant::app
