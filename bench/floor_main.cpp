// The floor of start-up for this toolkit and font: one window holding one
// label in "宋体", found through the same font substitutions as the program.
// With --main-window-fonts it also shows the main window's two other faces,
// the title's Latin face and the FangSong credit line, as the program's main
// window does: the floor of a window designed in those three faces.
#include <QApplication>
#include <QLabel>
#include <cstring>

#include "app/fonts.h"

int main(int argc, char** argv) {
  const bool main_window_fonts = argc > 1 && std::strcmp(argv[1], "--main-window-fonts") == 0;
  QApplication app(argc, argv);
  kolbrant::app::register_font_substitutions();
  QWidget window;
  window.setWindowTitle(QStringLiteral("Kolbrant floor"));
  auto* label = new QLabel(QStringLiteral("L型截面"), &window);
  label->setFont(kolbrant::app::song(10.5));
  label->move(32, 88);
  if (main_window_fonts) {
    auto* title = new QLabel(QStringLiteral("Kolbrant"), &window);
    title->setFont(kolbrant::app::title_latin(14.25));
    title->move(176, 32);
    auto* credit = new QLabel(QStringLiteral("© 2026 Kolbrant 开发组"), &window);
    credit->setFont(kolbrant::app::fangsong(9));
    credit->move(320, 192);
  }
  window.resize(498, 223);
  window.show();
  return app.exec();
}
