// The script object `windows`: the desktop's top-level windows. Each window is
// {id, title, className, pid, x, y, width, height, active, minimized}.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vantor {

class TX_windows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QVariantList list();
    // A text matches a title that equals it, else one that contains it; a
    // RegExp matches where it is found in the title. undefined when none does.
    QVariant find(QVariant titleOrRegExp);
    QVariant waitFor(QVariant titleOrRegExp, int timeoutMs = 10000);
    QVariant active();
    bool activate(double id);
    bool move(double id, int x, int y);
    bool resize(double id, int width, int height);
    bool minimize(double id);
    bool maximize(double id);
    bool close(double id);
};

}  // namespace vantor
