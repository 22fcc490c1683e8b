#include "tx_desktop.h"

#include <QMetaMethod>
#include <QScriptEngine>

#include "tavix.h"

namespace vantor {

bool TX_desktop::setClip(const QString& text)
{
    return TX_clip_setText(text.toUtf8().constData());
}

void installDesktopFunctions(QScriptEngine& engine, TX_desktop* functions)
{
    const QScriptValue wrapper = engine.newQObject(
        functions, QScriptEngine::QtOwnership,
        QScriptEngine::ExcludeSuperClassMethods | QScriptEngine::ExcludeDeleteLater);
    const QMetaObject& meta = TX_desktop::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QString name = QString::fromLatin1(meta.method(i).name());
        engine.globalObject().setProperty(name, wrapper.property(name));
    }
}

}  // namespace vantor
