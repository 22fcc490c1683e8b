// One studio per desktop, many files: a second start hands its file (or just
// a wish to see the studio) to the running studio through a local socket in
// the user's private runtime folder, which other users cannot reach.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vantor {

// The socket's name: per user and per display.
QString instanceSocketName();

// The running studio's end.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    // Listens on `name` (instanceSocketName() unless given); false, with a log
    // line, when it cannot.
    bool listen(const QString& name = QString());

signals:
    // A second start asked to open `path` (empty: only to come to the front).
    // Delivered after the second start has had its answer.
    void requested(QString path);

private:
    void serve();

    QLocalServer* server_;
};

// The second start's end: hands `path` (absolute; empty to only raise the
// studio) to the running studio, trying for up to `timeoutMs` while that
// studio may still be starting. True once the studio has taken it.
bool handToRunningStudio(const QString& path, const QString& name = QString(),
                         int timeoutMs = 5000);

}  // namespace vantor
