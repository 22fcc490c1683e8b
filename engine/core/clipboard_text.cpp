#include "clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

#include "application.h"

namespace tavix::core {

bool setClip(const QString& text)
{
    const bool set = onApplicationThread([&text] {
        if (!qGuiApp || !QGuiApplication::clipboard())
            return false;
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
        return true;
    });
    if (!set)
        qWarning("setClip: there is no clipboard");
    return set;
}

}  // namespace tavix::core
