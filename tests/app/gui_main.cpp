#include <gtest/gtest.h>

#include <QApplication>

#include "app/fonts.h"

// The window tests share one application object, as the program does.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kolbrant::app::register_font_substitutions();
  return RUN_ALL_TESTS();
}
