// While the studio runs a script, the engine's searches must not find what
// the studio itself shows (the editor draws the very pictures a script looks
// for). This keeps the engine's screen mask equal to the frames of the
// studio's visible windows as they are shown, hidden, moved and resized.
#pragma once

#include <QObject>
#include <QRect>
#include <QVector>

namespace vantor {

class OwnWindowsMask : public QObject {
    Q_OBJECT
public:
    explicit OwnWindowsMask(QObject* parent = nullptr);
    // Empties the engine's mask when it is still active.
    ~OwnWindowsMask() override;

    void start();
    void stop();
    bool active() const { return active_; }

    // The frames of the application's visible, not minimised, top-level windows.
    static QVector<QRect> visibleWindowFrames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    bool active_ = false;
};

}  // namespace vantor
