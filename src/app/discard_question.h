#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kolbrant::app {

class DetailsWindow;

// Whether the user lets go of entries that only an open window holds (the
// details window's reinforcement and loads): true to close the window, false
// to keep it. `name` names the window in the question.
using DiscardQuestion = std::function<bool(QWidget* window, const QString& name)>;
bool ask_to_discard(QWidget* window, const QString& name);

// Whether a window whose details window is `details` (null: none) may close:
// without entries of the user's own in its tabs, or when the user lets them go.
bool details_may_close(DetailsWindow* details, const DiscardQuestion& ask, QWidget* window,
                       const QString& name);

}  // namespace kolbrant::app
