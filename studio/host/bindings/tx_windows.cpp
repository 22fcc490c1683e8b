#include "tx_windows.h"

#include <QRegExp>
#include <QRegularExpression>

#include "json_values.h"
#include "tavix.h"

namespace vantor {

namespace {

struct TitleMatch {
    QByteArray text;
    int mode = 0;  // 0 text, 1 expression, 2 expression ignoring case
};

// A script RegExp arrives as QRegExp from QtScript and as QRegularExpression
// from QJSEngine.
TitleMatch titleMatch(const QVariant& value)
{
    if (value.userType() == QMetaType::QRegExp) {
        const QRegExp expression = value.toRegExp();
        return {expression.pattern().toUtf8(),
                expression.caseSensitivity() == Qt::CaseInsensitive ? 2 : 1};
    }
    if (value.userType() == QMetaType::QRegularExpression) {
        const QRegularExpression expression = value.toRegularExpression();
        const bool ignoreCase =
            expression.patternOptions() & QRegularExpression::CaseInsensitiveOption;
        return {expression.pattern().toUtf8(), ignoreCase ? 2 : 1};
    }
    return {value.toString().toUtf8(), 0};
}

long long windowId(double id)
{
    return id >= 1 && id < 9.0e18 ? static_cast<long long>(id) : 0;
}

}  // namespace

QVariantList TX_windows::list()
{
    return jsonAnswer(TX_window_list()).toList();
}

QVariant TX_windows::find(QVariant titleOrRegExp)
{
    const TitleMatch match = titleMatch(titleOrRegExp);
    return jsonAnswer(TX_window_find(match.text.constData(), match.mode));
}

QVariant TX_windows::waitFor(QVariant titleOrRegExp, int timeoutMs)
{
    const TitleMatch match = titleMatch(titleOrRegExp);
    return jsonAnswer(TX_window_waitFor(match.text.constData(), match.mode, timeoutMs));
}

QVariant TX_windows::active()
{
    return jsonAnswer(TX_window_active());
}

bool TX_windows::activate(double id)
{
    return TX_window_activate(windowId(id));
}

bool TX_windows::move(double id, int x, int y)
{
    return TX_window_move(windowId(id), x, y);
}

bool TX_windows::resize(double id, int width, int height)
{
    return TX_window_resize(windowId(id), width, height);
}

bool TX_windows::minimize(double id)
{
    return TX_window_minimize(windowId(id));
}

bool TX_windows::maximize(double id)
{
    return TX_window_maximize(windowId(id));
}

bool TX_windows::close(double id)
{
    return TX_window_close(windowId(id));
}

}  // namespace vantor
