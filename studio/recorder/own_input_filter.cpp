#include "own_input_filter.h"

#include <QJsonObject>

#include "event_record.h"

namespace vantor {

namespace {

// Windows virtual keys: Shift, Control, Alt and their left and right ones.
constexpr quint32 kShift = 0x10, kControl = 0x11, kAlt = 0x12;
constexpr quint32 kSides[][3] = {{kShift, 0xA0, 0xA1}, {kControl, 0xA2, 0xA3}, {kAlt, 0xA4, 0xA5}};

}  // namespace

bool OwnInputFilter::keepPointer(int code, QPoint at, bool down, const QRect& recorderFrame)
{
    const bool onRecorder = recorderFrame.contains(at);
    if (code == MouseWheel)
        return true;  // its record holds the turn, not the place
    if (code == MouseMove)
        return !onRecorder;
    if (down) {
        if (onRecorder) {
            droppedPresses_.insert(code);
            return false;
        }
        recordedPresses_.insert(code);
        return true;
    }
    if (droppedPresses_.remove(code))
        return false;
    if (recordedPresses_.remove(code))
        return true;
    // Pressed before the recording started.
    return !onRecorder;
}

QSet<quint32> combinationKeys(const QVector<quint32>& keys)
{
    QSet<quint32> out;
    for (quint32 key : keys) {
        out.insert(key);
        for (const auto& side : kSides)
            if (key == side[0] || key == side[1] || key == side[2])
                out.unite({side[0], side[1], side[2]});
    }
    return out;
}

QJsonArray withoutTrailingKeys(const QJsonArray& records, const QSet<quint32>& keys)
{
    int end = records.size();
    while (end > 0) {
        const QJsonObject record = records.at(end - 1).toObject();
        if (!record.contains(QStringLiteral("keycode"))
            || !keys.contains(quint32(record.value(QStringLiteral("keycode")).toInt())))
            break;
        --end;
    }
    QJsonArray out;
    for (int i = 0; i < end; ++i)
        out.append(records.at(i));
    return out;
}

}  // namespace vantor
