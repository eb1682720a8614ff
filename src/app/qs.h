#pragma once

#include <string_view>

#include <QString>

namespace kolbrant::app {

// The core's texts are UTF-8 and need not end in a null.
inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace kolbrant::app
