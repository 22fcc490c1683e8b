// A GTK window with one text field, in a program of its own
// (tests/engine/core/helpers/gtk_field.py), driven through its standard input.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

namespace tavix::test {

class GtkField {
public:
    // `mapDelay`: seconds the program takes over each change of the keyboard
    // map; `environment`: the program's, the test's own by default.
    explicit GtkField(bool multiLine, double mapDelay = 0,
                      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        environment.insert(QStringLiteral("GTK_FIELD_MAP_DELAY"), QString::number(mapDelay));
        process_.setProcessEnvironment(environment);
        const QString script = qEnvironmentVariable("TAVIX_SOURCE_DIR")
            + QStringLiteral("/tests/engine/core/helpers/gtk_field.py");
        // Its warnings show with the test's output.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {script, multiLine ? QStringLiteral("multi") : QStringLiteral("single")});
        ready_ = process_.waitForStarted(10000) && readLine(15000) == "ready";
    }
    ~GtkField()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
    bool ready() const { return ready_; }
    // The field's text after `command` ("text" or "clear"; "copy" puts
    // "copied N" on the clipboard, N the question's number; "paste" answers
    // the clipboard's text instead); null when the
    // program did not answer. Answers carry the question's number, so that a
    // late answer is never taken for the next one's.
    std::optional<QString> ask(const char* command)
    {
        const QByteArray ident = QByteArray::number(++asked_);
        process_.write(command + (" " + ident) + "\n");
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            const QJsonArray answer =
                QJsonDocument::fromJson(readLine(20000 - int(timer.elapsed()))).array();
            if (answer.at(0).toString() == QString::fromLatin1(ident))
                return answer.at(1).toString();
        }
        return std::nullopt;
    }

private:
    QByteArray readLine(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        // This process's events are handled meanwhile: the program may be
        // waiting on it (for the clipboard this process owns, say).
        while (!process_.canReadLine() && timer.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            process_.waitForReadyRead(20);
        }
        return process_.readLine().trimmed();
    }

    int asked_ = 0;
    QProcess process_;
    bool ready_ = false;
};

}  // namespace tavix::test
