#include "message_lines.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <cstdio>

#include "log_line.h"

namespace vantor {

namespace {

LogFormat handlerFormat = LogFormat::Text;

QString levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("debug");
    case QtInfoMsg: return QStringLiteral("info");
    case QtWarningMsg: return QStringLiteral("warning");
    case QtCriticalMsg: return QStringLiteral("critical");
    case QtFatalMsg: return QStringLiteral("fatal");
    }
    return QStringLiteral("debug");
}

void writeLine(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    writeRunnerLine(stderr, handlerFormat, levelOf(type), message);
}

}  // namespace

void installRunnerMessageHandler(LogFormat format)
{
    handlerFormat = format;
    qInstallMessageHandler(writeLine);
}

void writeRunnerLine(std::FILE* stream, LogFormat format, const QString& level, const QString& text)
{
    // Some callers end their text with a line end of their own.
    QString line = text;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // JSON is UTF-8 whatever the locale, as collectors expect.
    QByteArray bytes = format == LogFormat::Json
        ? jsonLogLine(QDateTime::currentDateTimeUtc(), level, line)
        : line.toLocal8Bit();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace vantor
