// Hands a file or address to the desktop's own handler, and says when there
// is none: Qt's openUrl on X11 only starts xdg-open and reports success
// whatever xdg-open then finds.
#pragma once

#include <QUrl>
#include <functional>

class QObject;

namespace vantor {

// Opens `url` with the desktop's handler; `failed` is called on `context`'s
// thread when no handler could take it (never after `context` is gone).
void openWithDesktop(const QUrl& url, QObject* context, std::function<void()> failed);

}  // namespace vantor
