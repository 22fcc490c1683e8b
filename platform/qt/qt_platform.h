// Which Qt windowing platform shows windows on the session's desktop.
#pragma once

namespace tavix::platform::qt {

// "wayland" on a wlroots desktop without an X display, where Qt's default
// (xcb) has nothing to connect to; null where Qt's own choice is right: on
// X11, or on a Wayland desktop with XWayland, where Qt's windows may place
// themselves (Wayland lets no client position its windows; the recorder and
// the screenshot tool's preview need it), or when QT_QPA_PLATFORM is set.
const char* sessionQtPlatform();

// Sets QT_QPA_PLATFORM to sessionQtPlatform() when that is not null; call
// before the QApplication is built.
void selectSessionQtPlatform();

}  // namespace tavix::platform::qt
