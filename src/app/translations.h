#pragma once

class QTranslator;

namespace kolbrant::app {

// The toolkit's own Chinese texts (确定, 取消, 打开, 保存 in message boxes and
// the file and print dialogs), whatever the user's locale: the whole
// interface is Chinese. Returns the installed translator, owned by the
// application, or null when the toolkit's translations are not installed.
QTranslator* install_toolkit_translations();

}  // namespace kolbrant::app
