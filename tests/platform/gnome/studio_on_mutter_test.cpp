// The studio on a headless Mutter (tools/with-mutter.sh), natively on
// Wayland: it comes up on the gnome backend and says once that GNOME gives
// it no global stop key.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace tavix::test {
namespace {

TEST(StudioOnMutter, SaysOnceThatThereIsNoStopKey)
{
    if (qEnvironmentVariableIsEmpty("TAVIX_MUTTER_DIR"))
        GTEST_SKIP() << "needs the headless mutter of tools/with-mutter.sh";
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("QT_QPA_PLATFORM");
    QProcess studio;
    studio.setProcessEnvironment(environment);
    studio.setProcessChannelMode(QProcess::MergedChannels);
    studio.start(QStringLiteral(TAVIX_VANTOR));
    QString out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains("Global stop key") && clock.elapsed() < 20000
           && studio.state() != QProcess::NotRunning) {
        studio.waitForReadyRead(100);
        out += QString::fromUtf8(studio.readAll());
    }
    // A while longer: the line is not repeated.
    studio.waitForFinished(1000);
    out += QString::fromUtf8(studio.readAll());
    const bool stillRunning = studio.state() == QProcess::Running;
    studio.terminate();
    studio.waitForFinished(5000);
    EXPECT_TRUE(stillRunning) << out.toStdString();
    EXPECT_EQ(out.count("Backend gnome:"), 1) << out.toStdString();
    EXPECT_EQ(out.count("Global stop key Ctrl+Alt+Shift+X is not available: GNOME offers no global"
                        " key"),
              1)
        << out.toStdString();
}

}  // namespace
}  // namespace tavix::test
