// The global functions getClip, getColor, msg, screenshots, sleep and toast:
// the engine calls behind them. Scripts reach them through small script
// functions (host_glue.h) that take any number of arguments, as the old
// native functions did.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

namespace vantor {

class GlobalFunctions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QJSValue getClip();
    Q_INVOKABLE QJSValue getColor(int x, int y);
    Q_INVOKABLE int msg(const QString& text);
    Q_INVOKABLE bool screenshots(const QString& path);
    Q_INVOKABLE int sleep(int ms);
    Q_INVOKABLE int toast(const QString& text);
};

}  // namespace vantor
