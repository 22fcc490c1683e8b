#include "program_runs.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>
#include <cmath>
#include <optional>

#include "core/json_argument.h"
#include "tavix/platform/captured_child.h"
#include "tavix/platform/processes.h"

namespace tavix::program {

namespace {

constexpr int kDefaultTimeoutMs = 60000;

// A JSON argument: absent (null or "") gives an empty document of the kind.
std::optional<QJsonDocument> parsed(const QByteArray& json, const char* what)
{
    return core::jsonArgument(json,
                              qPrintable(QStringLiteral("app.run: %1").arg(QLatin1String(what))));
}

std::optional<std::string> textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString().toStdString();
    case QJsonValue::Bool: return std::string(value.toBool() ? "true" : "false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::fabs(number) < 1e15)
            return std::to_string(qint64(number));
        return QString::number(number, 'g', 17).toStdString();
    }
    default: return std::nullopt;
    }
}

bool readArguments(const QByteArray& json, platform::CapturedRunRequest* request)
{
    const std::optional<QJsonDocument> document = parsed(json, "arguments");
    if (!document)
        return false;
    if (document->isNull())
        return true;
    if (!document->isArray()) {
        qWarning("app.run: the arguments must be an array");
        return false;
    }
    for (const QJsonValue& item : document->array()) {
        const std::optional<std::string> text = textOf(item);
        if (!text) {
            qWarning("app.run: an argument is neither text, number nor boolean");
            return false;
        }
        request->arguments.push_back(*text);
    }
    return true;
}

bool readOptions(const QByteArray& json, platform::CapturedRunRequest* request)
{
    const std::optional<QJsonDocument> document = parsed(json, "options");
    if (!document)
        return false;
    if (document->isNull())
        return true;
    if (!document->isObject()) {
        qWarning("app.run: the options must be an object");
        return false;
    }
    const QJsonObject options = document->object();
    const QJsonValue timeout = options.value(QStringLiteral("timeoutMs"));
    if (timeout.isDouble() && timeout.toDouble() >= 1)
        request->timeoutMs = int(std::min(timeout.toDouble(), double(1 << 30)));
    else if (!timeout.isUndefined() && !timeout.isNull())
        qWarning("app.run: timeoutMs must be a number of at least 1; %d ms is used",
                 kDefaultTimeoutMs);
    request->workingFolder = options.value(QStringLiteral("cwd")).toString().toStdString();
    request->input = options.value(QStringLiteral("input")).toString().toStdString();
    const QJsonObject environment = options.value(QStringLiteral("env")).toObject();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        const std::optional<std::string> value = textOf(it.value());
        if (it.key().isEmpty() || it.key().contains(QLatin1Char('=')) || !value) {
            qWarning("app.run: environment variable %s is refused", qUtf8Printable(it.key()));
            return false;
        }
        request->environment.emplace_back(it.key().toStdString(), *value);
    }
    return true;
}

QString decoded(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), int(std::min<std::size_t>(bytes.size(), INT32_MAX)));
}

QByteArray resultText(const QString& program, const platform::CapturedRun& run)
{
    QString errors = decoded(run.errors);
    switch (run.outcome) {
    case platform::CapturedRun::NotStarted:
        errors = QStringLiteral("cannot start \"%1\": %2")
                     .arg(program, QString::fromStdString(run.error));
        qWarning("app.run: %s", qUtf8Printable(errors));
        break;
    case platform::CapturedRun::TimedOut:
        qWarning("app.run: \"%s\" still running at its time-out: killed", qUtf8Printable(program));
        break;
    case platform::CapturedRun::Stopped:
        qWarning("app.run: \"%s\" killed: the run was stopped", qUtf8Printable(program));
        break;
    case platform::CapturedRun::Finished: break;
    }
    if (run.outputCut)
        qWarning("app.run: output of \"%s\" beyond 64 MiB per stream was dropped",
                 qUtf8Printable(program));
    QJsonObject result;
    result.insert(QStringLiteral("code"), run.exitCode);
    result.insert(QStringLiteral("stdout"), decoded(run.output));
    result.insert(QStringLiteral("stderr"), errors);
    result.insert(QStringLiteral("timedOut"), run.outcome == platform::CapturedRun::TimedOut);
    return QJsonDocument(result).toJson(QJsonDocument::Compact);
}

}  // namespace

const char* run(const QString& program, const QByteArray& arguments, const QByteArray& options)
{
    thread_local QByteArray kept;
    platform::CapturedRunRequest request;
    request.program = program.toStdString();
    if (!readArguments(arguments, &request) || !readOptions(options, &request))
        return nullptr;
    request.timeoutMs = request.timeoutMs > 0 ? request.timeoutMs : kDefaultTimeoutMs;
    kept = resultText(program, platform::runCaptured(request));
    return kept.constData();
}

int stopAll()
{
    return platform::stopCapturedRuns();
}

int releaseAll()
{
    return platform::releaseLeftRunning();
}

bool isRunning(const QString& name)
{
    const QString wanted = QFileInfo(name).fileName();
    if (wanted.isEmpty())
        return false;
    const auto processes = platform::processSnapshot();
    if (!processes) {
        qWarning("app.isRunning: the process table cannot be read");
        return false;
    }
#ifdef Q_OS_WIN
    const auto same = [&](const QString& executable) {
        return executable.compare(wanted, Qt::CaseInsensitive) == 0
            || executable.compare(wanted + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0;
    };
#else
    const auto same = [&](const QString& executable) { return executable == wanted; };
#endif
    for (const platform::ProcessEntry& entry : *processes) {
        if (same(QString::fromStdString(entry.executableName)))
            return true;
    }
    return false;
}

bool kill(int pid)
{
    std::string error;
    if (platform::killProcess(pid, &error))
        return true;
    qWarning("app.kill(%d): %s", pid, error.c_str());
    return false;
}

}  // namespace tavix::program
