#pragma once

#include <QWidget>

namespace kolbrant::app {

// Qt draws a button's focus only once the focus has moved by the keyboard,
// and forgets that at every show. A window that opens with the focus on a
// button or a drawing would then hide where a Space or a typed key goes;
// this keeps the focus drawn in `window` from its first show on.
void keep_focus_visible(QWidget* window);

}  // namespace kolbrant::app
