#include "image/screen_wait.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>
#include <thread>

#include "core/desktop.h"
#include "tavix/platform/backends.h"

namespace tavix::image {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> interrupted{false};

// How often a wait looks at the interruption while the screen is still.
constexpr int kInterruptPollMs = 40;
// Without change notices: how often the screen is grabbed and compared.
constexpr int kComparePollMs = 100;
// While a search runs: how often its watcher looks at the interruption.
constexpr int kWatchSliceMs = 10;

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const int bytes = a.width() * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(bytes)) != 0)
            return false;
    return true;
}

// Grabs of the searched area, each one only once the screen has changed.
class ChangedShots {
public:
    explicit ChangedShots(const QRect& area) : area_(area)
    {
        if (platform::ScreenBackend* native = platform::screen())
            watch_ = native->watchChanges();
    }

    core::DesktopShot first()
    {
        last_ = grab();
        return last_;
    }

    // The next grab after a change, or nothing at the deadline or an interruption.
    std::optional<core::DesktopShot> next(Clock::time_point deadline)
    {
        for (;;) {
            if (interrupted.load())
                return std::nullopt;
            // Rounded up: a wait never ends before its deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            if (watch_) {
                if (!watch_->waitForChange(
                        int(std::min<long long>(left.count(), kInterruptPollMs))))
                    continue;
                last_ = grab();
                return last_;
            }
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<long long>(left.count(), kComparePollMs)));
            core::DesktopShot shot = grab();
            if (shot.image.isNull() || samePixels(shot.image, last_.image))
                continue;
            last_ = shot;
            return last_;
        }
    }

    // Searches with `search(cancel)` while watching the screen: a change in
    // the meantime cuts the search short, since its grab is already out of
    // date, and nothing comes back; the caller searches a new grab instead.
    // Never two searches in a row, so that a screen that never stops
    // changing still gets whole searches. Interruption cuts it short too.
    template <class Search>
    std::optional<std::vector<ScoredMatch>> searchWatching(Search search)
    {
        if (!watch_ || cutLast_) {
            cutLast_ = false;
            return search(&interrupted);
        }
        std::atomic<bool> cancel{false};
        std::atomic<bool> searching{true};
        std::atomic<bool> changed{false};
        std::thread watcher([&] {
            while (searching.load() && !cancel.load()) {
                if (interrupted.load())
                    cancel.store(true);
                else if (watch_->waitForChange(kWatchSliceMs)) {
                    changed.store(true);
                    cancel.store(true);
                }
            }
        });
        std::vector<ScoredMatch> matches = search(&cancel);
        searching.store(false);
        watcher.join();
        if (changed.load()) {
            cutLast_ = true;
            return std::nullopt;
        }
        return matches;
    }

    // A grab now, after a change seen while searching.
    core::DesktopShot again()
    {
        last_ = grab();
        return last_;
    }

private:
    core::DesktopShot grab() const
    {
        core::DesktopShot shot;
        shot.image = grabForSearch(area_, &shot.origin);
        return shot;
    }

    QRect area_;
    std::unique_ptr<platform::ScreenChanges> watch_;
    core::DesktopShot last_;
    bool cutLast_ = false;
};

template <class Met>
WaitEnd wait(const QImage& templ, const MatchOptions& options, int timeoutMs, const char* function,
             Met met)
{
    const std::optional<QRect> area = searchedArea(options, function);
    if (!area)
        return WaitEnd::Failed;
    if (interrupted.load()) {
        qDebug("%s: stopped", function);
        return WaitEnd::TimedOut;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    ChangedShots shots(*area);
    core::DesktopShot shot = shots.first();
    if (shot.image.isNull()) {
        qWarning("%s: no screen to search", function);
        return WaitEnd::Failed;
    }
    // A wait searches many times: only the last search's miss is worth a line.
    QString miss;
    for (;;) {
        const std::optional<std::vector<ScoredMatch>> matches =
            shots.searchWatching([&](const std::atomic<bool>* cancel) {
                return matchesOnShot(shot.image, shot.origin, templ, options, &miss, cancel);
            });
        // A search cut short by an interruption answers nothing.
        if (!interrupted.load() && matches && met(*matches))
            return WaitEnd::Met;
        if (!matches && !interrupted.load() && Clock::now() < deadline) {
            shot = shots.again();
            if (!shot.image.isNull())
                continue;
        }
        const std::optional<core::DesktopShot> next = shots.next(deadline);
        if (!next) {
            if (interrupted.load())
                qDebug("%s: stopped", function);
            else
                qDebug("%s: timed out; %s", function, qPrintable(miss));
            return WaitEnd::TimedOut;
        }
        shot = *next;
    }
}

}  // namespace

void setWaitsInterrupted(bool on)
{
    interrupted.store(on);
}

bool waitsInterrupted()
{
    return interrupted.load();
}

WaitEnd waitToAppear(const QImage& templ, const MatchOptions& options, int timeoutMs,
                     ScoredMatch* found, const char* function)
{
    MatchOptions one = options;
    one.max = 1;
    return wait(templ, one, timeoutMs, function, [&](const std::vector<ScoredMatch>& matches) {
        if (matches.empty())
            return false;
        if (found)
            *found = matches.front();
        return true;
    });
}

WaitEnd waitToVanish(const QImage& templ, const MatchOptions& options, int timeoutMs,
                     const char* function)
{
    MatchOptions one = options;
    one.max = 1;
    return wait(templ, one, timeoutMs, function,
                [](const std::vector<ScoredMatch>& matches) { return matches.empty(); });
}

}  // namespace tavix::image
