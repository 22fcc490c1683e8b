#include "image/wait_calls.h"

namespace tavix::image {

int appear(const char* imgdata, const MatchOptions& options, int timeoutMs, TX_match* out)
{
    if (!out) {
        qWarning("TX_wait_appear: no place for the result");
        return -1;
    }
    const QImage templ = templateFromDataUrl(imgdata, "TX_wait_appear");
    if (templ.isNull())
        return -1;
    ScoredMatch found;
    switch (waitToAppear(templ, options, timeoutMs, &found, "TX_wait_appear")) {
    case WaitEnd::Met: *out = toCMatch(found); return 1;
    case WaitEnd::TimedOut: return 0;
    case WaitEnd::Failed: break;
    }
    return -1;
}

int vanish(const char* imgdata, const MatchOptions& options, int timeoutMs)
{
    const QImage templ = templateFromDataUrl(imgdata, "TX_wait_vanish");
    if (templ.isNull())
        return -1;
    switch (waitToVanish(templ, options, timeoutMs, "TX_wait_vanish")) {
    case WaitEnd::Met: return 1;
    case WaitEnd::TimedOut: return 0;
    case WaitEnd::Failed: break;
    }
    return -1;
}

}  // namespace tavix::image
