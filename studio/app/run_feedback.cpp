#include "run_feedback.h"

#include <QTime>

#include "stop_key.h"

namespace vantor {

namespace {

const QString kStartMark = QStringLiteral("▶ ");
const QString kEndMark = QStringLiteral("■ ");
const QString kFailMark = QStringLiteral("✖ ");

QString seconds(qint64 ms)
{
    return QStringLiteral("用时 %1 秒")
        .arg(QString::number(double(qMax<qint64>(ms, 0)) / 1000.0, 'f', 2));
}

}  // namespace

bool isRunFeedbackLine(const QString& line)
{
    return line.startsWith(kStartMark) || line.startsWith(kEndMark) || line.startsWith(kFailMark);
}

QString RunFeedback::started(StartMode mode, qint64 nowMs)
{
    startMs_ = nowMs;
    outcome_ = Outcome::Finished;
    error_.clear();
    errorLine_ = 0;
    const QString what =
        mode == StartMode::Run ? QStringLiteral("开始运行") : QStringLiteral("开始调试");
    return kStartMark + what
        + QStringLiteral("（%1）").arg(QTime::currentTime().toString("HH:mm:ss"));
}

void RunFeedback::stopRequested(bool byGlobalKey)
{
    // A failure already reported stays the outcome; a key stop says so.
    if (!watching() || outcome_ == Outcome::Failed)
        return;
    if (outcome_ != Outcome::StoppedByKey)
        outcome_ = byGlobalKey ? Outcome::StoppedByKey : Outcome::Stopped;
}

void RunFeedback::failed(const QString& message, int line)
{
    if (!watching() || outcome_ == Outcome::Failed)
        return;
    outcome_ = Outcome::Failed;
    error_ = message;
    errorLine_ = line;
}

QString RunFeedback::ended(qint64 nowMs)
{
    if (!watching())
        return QString();
    const QString duration = seconds(nowMs - startMs_);
    startMs_ = -1;
    switch (outcome_) {
    case Outcome::Finished: return kEndMark + QStringLiteral("运行结束，") + duration;
    case Outcome::Stopped: return kEndMark + QStringLiteral("运行已停止，") + duration;
    case Outcome::StoppedByKey:
        return kEndMark + QStringLiteral("运行已被全局停止键 %1 停止，").arg(StopKey::label())
            + duration;
    case Outcome::Failed:
        return kFailMark
            + (errorLine_ > 0 ? QStringLiteral("运行失败（第 %1 行）：").arg(errorLine_)
                              : QStringLiteral("运行失败："))
            + error_ + QStringLiteral("，") + duration;
    }
    return QString();
}

}  // namespace vantor
