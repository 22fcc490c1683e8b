// One cycle of a robot through the engine's C interface, as a script does it:
// grab the screen, find a picture that is there and one that is not, click,
// read a pixel, type, write and read a file, insert into and query SQLite,
// pack and unpack a zip archive, and every `ocrEvery` cycles read text.
#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace tavix::soak {

class RobotCycle {
public:
    explicit RobotCycle(int ocrEvery);
    ~RobotCycle();

    // False when the picture window could not be shown.
    bool ready() const { return ready_; }
    void run(int index);
    // Operations that gave a wrong result, with their counts.
    const QMap<QString, int>& failures() const { return failures_; }

private:
    void check(bool ok, const char* operation);

    int ocrEvery_;
    bool ready_ = false;
    QTemporaryDir folder_;
    std::unique_ptr<QWidget> window_;
    QByteArray presentTemplate_;  // data URLs
    QByteArray absentTemplate_;
    QString expectedColour_;
    QMap<QString, int> failures_;
};

}  // namespace tavix::soak
