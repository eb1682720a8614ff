#pragma once

#include <QString>

namespace kolbrant::app {

// A function of one of the program's own libraries, loaded at its first use
// rather than at start-up: beside the program in the build tree, in the
// program's library folder once installed. Null when it cannot be loaded,
// and `error` then says why. The library stays loaded.
QFunctionPointer module_function(const QString& file, const char* name, QString& error);

}  // namespace kolbrant::app
