#include "desktop_window_calls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <optional>

#include "core/polled_waits.h"
#include "tavix/platform/desktop_windows.h"

namespace tavix::window {

namespace {

using platform::WindowInfo;

constexpr auto kWaitPoll = std::chrono::milliseconds(50);

core::PolledWaits waits;

QJsonObject described(const WindowInfo& info)
{
    return {{QStringLiteral("id"), double(info.id)},
            {QStringLiteral("title"), QString::fromStdString(info.title)},
            {QStringLiteral("className"), QString::fromStdString(info.className)},
            {QStringLiteral("pid"), double(info.pid)},
            {QStringLiteral("x"), info.x},
            {QStringLiteral("y"), info.y},
            {QStringLiteral("width"), info.width},
            {QStringLiteral("height"), info.height},
            {QStringLiteral("active"), info.active},
            {QStringLiteral("minimized"), info.minimized}};
}

const char* kept(QByteArray* store, const QJsonDocument& document)
{
    *store = document.toJson(QJsonDocument::Compact);
    return store->constData();
}

std::optional<std::vector<WindowInfo>> windows()
{
    platform::DesktopWindows* desktop = platform::desktopWindows();
    return desktop ? desktop->list() : std::nullopt;
}

// How a title is matched, or nothing for a bad mode or expression (logged).
std::optional<std::function<int(const QString&)>> matcher(const QString& text, int mode)
{
    if (text.isEmpty()) {
        qWarning("windows: an empty title matches no window");
        return std::nullopt;
    }
    if (mode == 0) {
        // 2 for the same title, 1 for a title that contains it.
        return [text](const QString& title) {
            return title == text ? 2 : title.contains(text) ? 1 : 0;
        };
    }
    if (mode != 1 && mode != 2) {
        qWarning("windows: unknown match mode %d", mode);
        return std::nullopt;
    }
    QRegularExpression expression(text,
                                  mode == 2 ? QRegularExpression::CaseInsensitiveOption
                                            : QRegularExpression::NoPatternOption);
    if (!expression.isValid()) {
        qWarning("windows: bad regular expression %s: %s", qUtf8Printable(text),
                 qUtf8Printable(expression.errorString()));
        return std::nullopt;
    }
    return
        [expression](const QString& title) { return expression.match(title).hasMatch() ? 2 : 0; };
}

std::optional<WindowInfo> firstMatch(const std::function<int(const QString&)>& match)
{
    const auto all = windows();
    if (!all)
        return std::nullopt;
    std::optional<WindowInfo> best;
    int bestScore = 0;
    for (const WindowInfo& info : *all) {
        const int score = match(QString::fromStdString(info.title));
        if (score > bestScore) {
            best = info;
            bestScore = score;
        }
    }
    return best;
}

template <class Call>
bool onWindow(long long id, Call call)
{
    platform::DesktopWindows* desktop = platform::desktopWindows();
    if (id <= 0) {
        qWarning("windows: %lld is no window id", id);
        return false;
    }
    return desktop && call(*desktop, std::uint64_t(id));
}

}  // namespace

const char* list()
{
    thread_local QByteArray store;
    const auto all = windows();
    if (!all)
        return nullptr;
    QJsonArray array;
    for (const WindowInfo& info : *all)
        array.append(described(info));
    return kept(&store, QJsonDocument(array));
}

const char* active()
{
    thread_local QByteArray store;
    platform::DesktopWindows* desktop = platform::desktopWindows();
    const std::optional<WindowInfo> info = desktop ? desktop->active() : std::nullopt;
    return info ? kept(&store, QJsonDocument(described(*info))) : nullptr;
}

const char* find(const QString& text, int mode)
{
    thread_local QByteArray store;
    const auto match = matcher(text, mode);
    if (!match)
        return nullptr;
    const std::optional<WindowInfo> info = firstMatch(*match);
    return info ? kept(&store, QJsonDocument(described(*info))) : nullptr;
}

const char* waitFor(const QString& text, int mode, int timeoutMs)
{
    thread_local QByteArray store;
    const auto match = matcher(text, mode);
    if (!match)
        return nullptr;
    std::optional<WindowInfo> info;
    const core::PolledWaits::Outcome outcome = waits.wait(timeoutMs, kWaitPoll, [&] {
        info = firstMatch(*match);
        return info.has_value();
    });
    if (!info && outcome != core::PolledWaits::Outcome::Stopped)
        qWarning("windows.waitFor: no window titled %s within %d ms", qUtf8Printable(text),
                 timeoutMs);
    return info ? kept(&store, QJsonDocument(described(*info))) : nullptr;
}

int stopWaits()
{
    return waits.stopAll();
}

bool activate(long long id)
{
    return onWindow(id, [](platform::DesktopWindows& d, std::uint64_t w) { return d.activate(w); });
}

bool move(long long id, int x, int y)
{
    return onWindow(id,
                    [&](platform::DesktopWindows& d, std::uint64_t w) { return d.move(w, x, y); });
}

bool resize(long long id, int width, int height)
{
    return onWindow(id, [&](platform::DesktopWindows& d, std::uint64_t w) {
        return d.resize(w, width, height);
    });
}

bool minimize(long long id)
{
    return onWindow(id, [](platform::DesktopWindows& d, std::uint64_t w) { return d.minimize(w); });
}

bool maximize(long long id)
{
    return onWindow(id, [](platform::DesktopWindows& d, std::uint64_t w) { return d.maximize(w); });
}

bool close(long long id)
{
    return onWindow(id, [](platform::DesktopWindows& d, std::uint64_t w) { return d.close(w); });
}

}  // namespace tavix::window
