// The floor of start-up for this toolkit and font: one window holding one
// label in "宋体", found through the same font substitutions as the program.
#include <QApplication>
#include <QLabel>

#include "app/fonts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kolbrant::app::register_font_substitutions();
  QWidget window;
  window.setWindowTitle(QStringLiteral("Kolbrant floor"));
  auto* label = new QLabel(QStringLiteral("L型截面"), &window);
  label->setFont(kolbrant::app::song(10.5));
  label->move(32, 88);
  window.resize(498, 223);
  window.show();
  return app.exec();
}
