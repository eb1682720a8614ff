#include "app/quit_notice.h"

#include <QPlainTextEdit>

#include "app/fonts.h"
#include "app/twips.h"
#include "app/window_place.h"

namespace kolbrant::app {

const QString QuitNotice::kText =
    QStringLiteral(" HAHAHA!!!\r\n I'm sorry you can't\r\n quit the program!!!\r\n");

QuitNotice::QuitNotice() {
  setObjectName(QStringLiteral("tuichu"));
  setWindowTitle(QStringLiteral("请按“X”退出程序"));
  resize(client_size(3540, 1380));

  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("Text1"));
  // 75 twips wider than the window, as designed: its right border lies outside.
  text->setGeometry(to_pixels(Rect{0, 0, 3615, 1380}));
  text->setFont(script_c(15));
  text->setPlainText(QString(kText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Disabled, yet drawn in its own red on cyan rather than the toolkit's grey.
  QPalette palette = text->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, QColor(0, 255, 255));
    palette.setColor(group, QPalette::Text, QColor(255, 0, 0));
  }
  text->setPalette(palette);
  text->setEnabled(false);

  centre_on_screen(this);
}

}  // namespace kolbrant::app
