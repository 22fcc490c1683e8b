// The recorder writes down the user's task, not the user's work on the
// recorder: pointer events on the recorder's window (it stays on top, so they
// reach nothing else) and the global stop key that ends a recording are left out.
#pragma once

#include <QJsonArray>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QVector>

namespace vantor {

class OwnInputFilter {
public:
    // Whether a pointer event (a MouseCode, its place, pressed or released)
    // belongs in the recording, given the recorder's frame on the screen.
    // Moves, presses and wheel turns over the frame are left out, and so is
    // the release of a press left out; a release whose press was recorded is
    // kept wherever it happens, so that the script lets go of the button.
    bool keepPointer(int code, QPoint at, bool down, const QRect& recorderFrame);
    void reset() { *this = OwnInputFilter(); }

private:
    QSet<int> recordedPresses_;
    QSet<int> droppedPresses_;
};

// The virtual keys of a key combination as the capture reports them (generic
// and left/right modifiers).
QSet<quint32> combinationKeys(const QVector<quint32>& keys);

// `records` without the key records of `keys` at its end: the global stop
// key's presses, which come last when that key ends the recording.
QJsonArray withoutTrailingKeys(const QJsonArray& records, const QSet<quint32>& keys);

}  // namespace vantor
