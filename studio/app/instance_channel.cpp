#include "instance_channel.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace vantor {

namespace {

constexpr int kLineLimit = 64 * 1024;  // a path, with room; anything longer is refused
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

QString displayName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return display.isEmpty() ? QStringLiteral("default") : display;
}

}  // namespace

QString instanceSocketName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("vantor-%1-%2").arg(qEnvironmentVariable("USERNAME"), displayName());
#else
    // The runtime folder is the user's own (mode 0700); Qt makes one in the
    // temporary folder, private too, when the session has none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("vantor-%1.socket").arg(displayName()));
#endif
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::serve);
}

bool InstanceServer::listen(const QString& name)
{
    const QString socket = name.isEmpty() ? instanceSocketName() : name;
    // Only one studio runs here (checked before), so a socket left over by a
    // studio that crashed is stale.
    QLocalServer::removeServer(socket);
    if (!server_->listen(socket)) {
        qWarning().noquote() << QStringLiteral("Cannot take files from later starts (%1): %2")
                                    .arg(socket, server_->errorString());
        return false;
    }
    return true;
}

void InstanceServer::serve()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(client);
        connect(client, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            if (!guard->canReadLine()) {
                if (guard->bytesAvailable() > kLineLimit) {
                    qWarning() << "A later start sent a request that is too long";
                    guard->abort();
                }
                return;
            }
            const QByteArray line = guard->readLine(kLineLimit);
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            if (!request.contains(QStringLiteral("open"))) {
                qWarning() << "A later start sent a request that is not understood";
                guard->abort();
                return;
            }
            guard->write(kAnswer);
            guard->flush();
            guard->disconnectFromServer();
            // Opening may ask about unsaved changes: not inside this handler.
            const QString path = request.value(QStringLiteral("open")).toString();
            QMetaObject::invokeMethod(
                this, [this, path] { emit requested(path); }, Qt::QueuedConnection);
        });
    }
}

bool handToRunningStudio(const QString& path, const QString& name, int timeoutMs)
{
    const QString socketName = name.isEmpty() ? instanceSocketName() : name;
    QByteArray request =
        QJsonDocument(QJsonObject{{QStringLiteral("open"), path}}).toJson(QJsonDocument::Compact);
    request += '\n';
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketName);
        if (socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(request);
            socket.flush();
            QByteArray answer;
            while (!answer.endsWith('\n') && !deadline.hasExpired()
                   && socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
                answer += socket.readAll();
            answer += socket.readAll();
            if (answer == kAnswer)
                return true;
        }
        if (deadline.hasExpired())
            break;
        // The running studio may not listen yet: it is still starting.
        QThread::msleep(100);
    }
    qWarning().noquote() << "The running studio did not take the request:" << socketName;
    return false;
}

}  // namespace vantor
