#include "sway_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "tavix/platform/session.h"

namespace tavix::test {

namespace {

QRect findRect(const QJsonObject& node, const QString& appId, const QString& title)
{
    if (node.value("app_id").toString() == appId
        && (title.isEmpty() || node.value("name").toString() == title)) {
        const QJsonObject rect = node.value("rect").toObject();
        return QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                     rect.value("height").toInt());
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(children).toArray()) {
            const QRect found = findRect(child.toObject(), appId, title);
            if (!found.isNull())
                return found;
        }
    }
    return {};
}

}  // namespace

bool onSway()
{
    return !qgetenv("SWAYSOCK").isEmpty()
        && platform::sessionBackend().backend == platform::Backend::Wlroots;
}

QByteArray swaymsg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), arguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

QRect swayWindowRect(const QString& appId, const QString& title)
{
    const QJsonDocument tree =
        QJsonDocument::fromJson(swaymsg({QStringLiteral("-r"), QStringLiteral("-t"),
                                         QStringLiteral("get_tree")}));
    return findRect(tree.object(), appId, title);
}

ProbeClient::ProbeClient(const QString& title)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TAVIX_PROBE_CLIENT), {title});
    if (!waitForLine(QStringLiteral("ready"), 5000) || !waitForLine(QStringLiteral("focus"), 5000))
        return;
    // sway floats and places the window after its first frame.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        rect_ = swayWindowRect(QStringLiteral("tavix-probe"), title);
        if (!rect_.isNull() && rect_.width() == 400 && rect_.topLeft() != QPoint(0, 0))
            break;
        QThread::msleep(20);
    }
    ready_ = !rect_.isNull();
}

ProbeClient::~ProbeClient()
{
    process_.kill();
    process_.waitForFinished(3000);
}

void ProbeClient::readAvailable()
{
    partial_ += QString::fromUtf8(process_.readAllStandardOutput());
    int end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        lines_ << partial_.left(end);
        partial_.remove(0, end + 1);
    }
}

bool ProbeClient::waitFor(const std::function<bool(const QString&)>& match, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        readAvailable();
        for (int i = 0; i < lines_.size(); ++i) {
            if (match(lines_.at(i))) {
                lines_ = lines_.mid(i + 1);
                return true;
            }
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(int(std::min<qint64>(left, 50)));
    }
}

bool ProbeClient::waitForLine(const QString& line, int timeoutMs)
{
    return waitFor([&line](const QString& got) { return got == line; }, timeoutMs);
}

QStringList ProbeClient::pending()
{
    readAvailable();
    return lines_;
}

void ProbeClient::drain()
{
    process_.waitForReadyRead(30);
    readAvailable();
    lines_.clear();
}

}  // namespace tavix::test
