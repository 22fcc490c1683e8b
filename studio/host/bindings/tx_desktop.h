// The global functions of the desktop as a whole: setClip, screens. Each slot is set
// on the global object as a function of its own (see installDesktopFunctions).
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class QJSEngine;

namespace vantor {

class TX_desktop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Puts `text` on the clipboard; getClip() reads it back.
    bool setClip(const QString& text);
    // The monitors: [{index, x, y, width, height, scale, primary}], in desktop
    // pixels from the primary screen's top left.
    QVariantList screens();
};

// Sets every slot of `functions` on the engine's global object under its own
// name, bound to `functions`.
void installDesktopFunctions(QJSEngine& engine, TX_desktop* functions);

}  // namespace vantor
