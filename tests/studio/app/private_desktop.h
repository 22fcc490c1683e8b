// A desktop of the test's own: a private Xvfb of a chosen size, with openbox
// managing its windows when asked, and the X clients a user would use on it
// (xdotool, xprop). Programs started on it meet no other test's windows.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

namespace vantor::test {

class PrivateDesktop {
public:
    PrivateDesktop(QSize size, bool windowManager)
    {
        xvfb_.setProgram("Xvfb");
        // Xvfb writes the display number it took on descriptor 1 (-displayfd 1).
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0",
                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                            "-nolisten", "tcp", "-noreset"});
        xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb_.start();
        QDeadlineTimer deadline(20000);
        QByteArray out;
        while (!out.contains('\n') && !deadline.hasExpired()
               && xvfb_.state() != QProcess::NotRunning) {
            xvfb_.waitForReadyRead(100);
            out += xvfb_.readAllStandardOutput();
        }
        if (!out.contains('\n'))
            return;
        display_ = ":" + QString::fromLatin1(out.trimmed());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", display_);
        environment_.remove("WAYLAND_DISPLAY");
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        if (windowManager) {
            openbox_.setProcessEnvironment(environment_);
            openbox_.setProgram("openbox");
            openbox_.setArguments({"--sm-disable"});
            openbox_.start();
            // Ready once it owns the window manager selection of screen 0.
            QTest::qWaitFor(
                [&] {
                    return !run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                .contains("not found");
                },
                10000);
        }
    }

    ~PrivateDesktop()
    {
        for (QProcess* p : {&openbox_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
    }

    bool ok() const { return !display_.isEmpty(); }
    const QProcessEnvironment& environment() const { return environment_; }

    // Runs an X client on this desktop; its standard output, trimmed.
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(program, arguments);
        process.waitForFinished(10000);
        if (exitCode)
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString xdotool(const QStringList& arguments) const { return run("xdotool", arguments); }

    // The first visible window of `pid` whose name matches `name`; empty when none.
    QString visibleWindow(qint64 pid, const QString& name) const
    {
        // --all: every condition must hold (xdotool's default is any).
        QStringList arguments{"search", "--all", "--onlyvisible"};
        if (pid > 0)
            arguments << "--pid" << QString::number(pid);
        arguments << "--name" << name;
        const QString ids = xdotool(arguments);
        return ids.isEmpty() ? QString() : ids.split('\n').first();
    }

    // The window's inside, in root coordinates (xwininfo's: xdotool counts a
    // window manager's frame offset twice).
    QRect clientRect(const QString& window) const
    {
        const QString text = run("xwininfo", {"-id", window});
        auto value = [&](const char* label) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)))
                    .match(text);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                     value("Height"));
    }

    // The window with its window manager's frame (_NET_FRAME_EXTENTS).
    QRect frameRect(const QString& window) const
    {
        const QRect client = clientRect(window);
        const QString extents = run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
        const QRegularExpressionMatch m =
            QRegularExpression("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)").match(extents);
        if (!m.hasMatch())
            return client;
        return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(),
                               m.captured(2).toInt(), m.captured(4).toInt());
    }

    // Keys typed into `window` as a user does.
    bool keys(const QString& window, const QStringList& keys) const
    {
        int code = 0;
        run("xdotool", {"windowfocus", "--sync", window}, &code);
        if (code != 0)
            return false;
        for (const QString& key : keys) {
            run("xdotool", {"key", "--clearmodifiers", key}, &code);
            if (code != 0)
                return false;
        }
        return true;
    }

private:
    QProcess xvfb_;
    QProcess openbox_;
    QString display_;
    QProcessEnvironment environment_;
};

}  // namespace vantor::test
