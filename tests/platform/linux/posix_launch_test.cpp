// Programs and desktop handlers started apart from the caller: what the
// caller learns when nothing can be started or the handler fails.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tavix/platform/launching.h"

namespace {

using tavix::platform::Launch;

std::string writeScript(const QTemporaryDir& dir, const char* name, const QByteArray& text,
                        bool executable)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return file.fileName().toStdString();
}

TEST(StartProgram, NotStartedForFilesTheSystemCannotRun)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", dir.filePath("none").toStdString()},
        {"not executable", writeScript(dir, "plain.sh", "#!/bin/sh\n", false)},
        {"no program inside", writeScript(dir, "text.txt", "just text\n", true)},
    };
    for (const auto& c : cases) {
        const Launch launch = tavix::platform::startProgram(c.path);
        EXPECT_EQ(launch.outcome, Launch::NotStarted) << c.what;
        EXPECT_FALSE(launch.error.empty()) << c.what;
    }
}

// A stand-in xdg-open first on PATH answers with the status of each case.
TEST(OpenWithDesktop, TheHandlersStatusDecides)
{
    QTemporaryDir dir;
    writeScript(dir, "xdg-open",
                "#!/bin/sh\ncase \"$1\" in\n  busy) exec sleep 5;;\n  *) exit \"$1\";;\nesac\n",
                true);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().toStdString() + ":" + path).c_str(), 1);
    const struct {
        const char* target;
        Launch::Outcome outcome;
        int exitCode;
    } cases[] = {
        {"0", Launch::Started, -1},
        {"3", Launch::HandlerFailed, 3},
        {"4", Launch::HandlerFailed, 4},
        {"busy", Launch::Started, -1},  // still opening when the wait ends
    };
    for (const auto& c : cases) {
        const Launch launch = tavix::platform::openWithDesktop(c.target, 300);
        EXPECT_EQ(launch.outcome, c.outcome) << c.target << ": " << launch.error;
        EXPECT_EQ(launch.exitCode, c.exitCode) << c.target;
    }
    const Launch failed = tavix::platform::openWithDesktop("3", 300);
    EXPECT_EQ(failed.error, "xdg-open ended with status 3: no program is set up to open it");

    setenv("PATH", dir.filePath("nothing-here").toUtf8().constData(), 1);
    const Launch missing = tavix::platform::openWithDesktop("0", 300);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(missing.outcome, Launch::NotStarted);
    EXPECT_NE(missing.error.find("cannot run xdg-open"), std::string::npos) << missing.error;
}

}  // namespace
