// Setting the clipboard's text.
#pragma once

#include <QString>

namespace tavix::core {

// Puts `text` on the desktop's clipboard (as the process's own selection on
// X11: it lasts while the process runs, or until a clipboard manager takes
// it). False with a log line without an application or clipboard.
bool setClip(const QString& text);

}  // namespace tavix::core
