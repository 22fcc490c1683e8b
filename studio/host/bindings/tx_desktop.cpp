#include "tx_desktop.h"

#include <QMetaMethod>
#include <QJSEngine>
#include <QJSValue>
#include <QVariantMap>
#include <QVector>

#include "tavix.h"

namespace vantor {

bool TX_desktop::setClip(const QString& text)
{
    return TX_clip_setText(text.toUtf8().constData());
}

QVariantList TX_desktop::screens()
{
    QVector<TX_screen> list(16);
    const int count = TX_screens_list(list.data(), list.size());
    QVariantList screens;
    for (int i = 0; i < qMin(count, list.size()); ++i) {
        const TX_screen& s = list[i];
        screens.append(QVariantMap{{QStringLiteral("index"), i},
                                   {QStringLiteral("x"), s.x},
                                   {QStringLiteral("y"), s.y},
                                   {QStringLiteral("width"), s.width},
                                   {QStringLiteral("height"), s.height},
                                   {QStringLiteral("scale"), s.scale},
                                   {QStringLiteral("primary"), s.primary}});
    }
    return screens;
}

void installDesktopFunctions(QJSEngine& engine, TX_desktop* functions)
{
    // A method taken from the wrapper keeps its object: it may be called bare.
    const QJSValue wrapper = engine.newQObject(functions);
    const QMetaObject& meta = TX_desktop::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QString name = QString::fromLatin1(meta.method(i).name());
        engine.globalObject().setProperty(name, wrapper.property(name));
    }
}

}  // namespace vantor
