#include "runner_options.h"

#include <cmath>

namespace vantor {

namespace {

// Longer limits than a year are typing errors, and would overflow a timer.
constexpr double kMaxTimeoutSeconds = 366.0 * 24 * 3600;

bool takeValue(const QString& argument, const QString& name, const QStringList& arguments, int* i,
               QString* value, QString* error)
{
    const QString prefix = name + QLatin1Char('=');
    if (argument.startsWith(prefix)) {
        *value = argument.mid(prefix.size());
        return true;
    }
    if (*i + 1 >= arguments.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    *value = arguments.at(++*i);
    return true;
}

bool isOption(const QString& argument, const char* name)
{
    const QLatin1String option(name);
    return argument == option || argument.startsWith(option + QLatin1Char('='));
}

}  // namespace

ParsedOptions parseRunnerOptions(const QStringList& arguments)
{
    ParsedOptions parsed;
    RunnerOptions& options = parsed.options;
    QStringList scripts;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size() && parsed.error.isEmpty(); ++i) {
        const QString& argument = arguments.at(i);
        QString value;
        if (optionsEnded || argument == QLatin1String("-")
            || !argument.startsWith(QLatin1Char('-'))) {
            scripts << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument == QLatin1String("--virtual-display")) {
            options.virtualDisplay = true;
        } else if (isOption(argument, "--timeout")) {
            if (!takeValue(argument, QStringLiteral("--timeout"), arguments, &i, &value,
                           &parsed.error))
                break;
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds)
                parsed.error =
                    QStringLiteral("--timeout takes a number of seconds above 0, not \"%1\"")
                        .arg(value);
            else
                options.timeoutSeconds = seconds;
        } else if (isOption(argument, "--log-format")) {
            if (!takeValue(argument, QStringLiteral("--log-format"), arguments, &i, &value,
                           &parsed.error))
                break;
            if (value == QLatin1String("json"))
                options.logFormat = LogFormat::Json;
            else if (value == QLatin1String("text"))
                options.logFormat = LogFormat::Text;
            else
                parsed.error =
                    QStringLiteral("--log-format takes text or json, not \"%1\"").arg(value);
        } else {
            parsed.error = QStringLiteral("unknown option %1").arg(argument);
        }
    }
    if (!parsed.error.isEmpty() || options.help || options.version)
        return parsed;
    if (scripts.size() != 1)
        parsed.error = scripts.isEmpty() ? QStringLiteral("no script file given")
                                         : QStringLiteral("expected exactly one script file");
    else
        options.script = scripts.first();
    return parsed;
}

QString runnerUsage()
{
    return QStringLiteral(
        "usage: vantor-run [OPTION]... SCRIPT\n"
        "Runs the script with the Tavix script host; log.info lines go to standard output,\n"
        "debug lines to standard error. SCRIPT - reads the script from standard input.\n"
        "\n"
        "Options:\n"
        "  --help                 print this text and exit\n"
        "  --version              print the version and exit\n"
        "  --timeout SECONDS      stop the script after SECONDS, release held input, exit 124\n"
        "  --virtual-display      run on a private Xvfb display, stopped afterwards\n"
        "  --log-format FORMAT    text (the default) or json: one JSON object per line\n"
        "                         with time, level and text, refusals included\n"
        "\n"
        "Exit codes:\n"
        "  0    the script ran to its end\n"
        "  1    the script ended with an uncaught exception\n"
        "  2    usage error, the script file is missing or unreadable, or standard\n"
        "       input holds no script\n"
        "  3    the virtual display could not be started\n"
        "  124  the time limit of --timeout was reached\n"
        "  130  stopped by Ctrl-C (SIGINT)\n"
        "  143  stopped by SIGTERM\n");
}

}  // namespace vantor
