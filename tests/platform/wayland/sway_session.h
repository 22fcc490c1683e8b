// The test side of a headless sway (tools/with-sway.sh): our probe client as
// a child whose event lines can be waited for, and window places from sway's
// tree.
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace tavix::test {

// Types UTF-8 text through the input backend; false when it is not UTF-8 or
// not every character was typed.
bool typeUtf8(const std::string& text);

// Whether the test runs on with-sway.sh's compositor.
bool onSway();
// Whether the test runs on with-mutter.sh's compositor with the GNOME backend.
bool onMutter();

// The rectangle of the first window of `appId` (or, when `title` is given,
// whose name is `title`) in sway's tree; null when there is none.
QRect swayWindowRect(const QString& appId, const QString& title = {});

// Runs a swaymsg command; its reply.
QByteArray swaymsg(const QStringList& arguments);

// Waits until `done` holds, at most `timeoutMs`, handling this thread's Qt
// events meanwhile where there is an application; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

class ProbeClient {
public:
    // Starts the client with `title` and waits until its window is shown,
    // placed, drawn there and has the keyboard focus; the pointer goes to the
    // far corner meanwhile. On sway its place comes from sway's tree, on
    // Mutter (which places windows itself) from where a grab shows it. A headless seat has a
    // keyboard only once the backend's virtual keyboard exists: create the input first.
    explicit ProbeClient(const QString& title = QStringLiteral("tavix probe"),
                         const QStringList& options = {});
    ~ProbeClient();

    bool ready() const { return ready_; }
    QRect rect() const { return rect_; }

    // Waits up to `timeoutMs` for a line that `match` accepts among those not
    // yet taken; true when one came. Lines up to it are taken.
    bool waitFor(const std::function<bool(const QString&)>& match, int timeoutMs = 3000);
    bool waitForLine(const QString& line, int timeoutMs = 3000);
    // Lines received so far and not taken.
    QStringList pending();
    // Forgets every line received so far.
    void drain();
    // What was typed once `count` characters have come (or 5 s have passed):
    // text lines, and Return and Tab presses as "\n" and "\t". Every line
    // since the call is counted once, whatever reads it came in; the lines
    // are then forgotten. `seen` gets the lines it counted from.
    QString typedText(int count, QStringList* seen = nullptr);

private:
    void readAvailable();

    QProcess process_;
    QStringList lines_;
    QString partial_;
    bool ready_ = false;
    QRect rect_;
};

}  // namespace tavix::test

#define TAVIX_REQUIRE_MUTTER()                                                   \
    do {                                                                         \
        if (!::tavix::test::onMutter())                                          \
            GTEST_SKIP() << "needs the headless mutter of tools/with-mutter.sh"; \
    } while (0)

#define TAVIX_REQUIRE_SWAY()                                                 \
    do {                                                                     \
        if (!::tavix::test::onSway())                                        \
            GTEST_SKIP() << "needs the headless sway of tools/with-sway.sh"; \
    } while (0)
