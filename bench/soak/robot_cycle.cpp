#include "robot_cycle.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <vector>

#include "tavix.h"

namespace tavix::soak {

namespace {

// Where the picture window stands and where the template is cut from it.
constexpr int kLeft = 0, kTop = 0;
const QRect kCut(60, 50, 40, 30);
// The search area: the window and some screen around it.
constexpr int kAreaRight = 399, kAreaBottom = 299;
constexpr int kKeyA = 0x41;

QImage scenePicture()
{
    QImage picture(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x ^ y) * 5) % 256));
    }
    return picture;
}

QByteArray dataUrl(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// A pattern the scene never shows: magenta and green squares.
QImage absentPicture()
{
    QImage picture(kCut.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, ((x / 5 + y / 5) % 2) ? qRgb(255, 0, 255) : qRgb(0, 255, 0));
    }
    return picture;
}

QImage textPicture()
{
    QImage picture(360, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("SOAK 42"));
    return picture;
}

void settle(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

}  // namespace

RobotCycle::RobotCycle(int ocrEvery) : ocrEvery_(ocrEvery)
{
    const QImage scene = scenePicture();
    auto* label = new QLabel;
    label->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setPixmap(QPixmap::fromImage(scene));
    label->setGeometry(kLeft, kTop, scene.width(), scene.height());
    window_.reset(label);
    window_->show();
    presentTemplate_ = dataUrl(scene.copy(kCut));
    absentTemplate_ = dataUrl(absentPicture());
    const QColor centre = scene.pixelColor(kCut.center() + QPoint(1, 1));
    expectedColour_ = centre.name();
    textPicture().save(folder_.filePath(QStringLiteral("text.png")));
    const QByteArray db = QFile::encodeName(folder_.filePath(QStringLiteral("soak.db")));
    TX_sqlite_creat(db.constData());
    TX_sqlite_execSQL(db.constData(), "CREATE TABLE soak (id INTEGER PRIMARY KEY, v TEXT)");
    // Wait until the window is on the screen and the template is found.
    const QDeadlineTimer deadline(10000);
    int x = -1, y = -1;
    while (!deadline.hasExpired() && !ready_) {
        settle(50);
        ready_ = TX_imagev_findImage(0, 0, kAreaRight, kAreaBottom, presentTemplate_.constData(),
                                     &x, &y);
    }
}

RobotCycle::~RobotCycle() = default;

void RobotCycle::check(bool ok, const char* operation)
{
    if (!ok)
        ++failures_[QLatin1String(operation)];
}

void RobotCycle::run(int index)
{
    const auto path = [this](const char* name) {
        return QFile::encodeName(folder_.filePath(QLatin1String(name)));
    };
    check(TX_baseclass_screenshots(path("grab.png").constData()), "grab");

    int x = -1, y = -1;
    check(TX_imagev_findImage(0, 0, kAreaRight, kAreaBottom, presentTemplate_.constData(), &x, &y)
              && QPoint(x, y) == QPoint(kLeft, kTop) + kCut.center() + QPoint(1, 1),
          "find a present picture");
    int ax = 0, ay = 0;
    check(
        !TX_imagev_findImage(0, 0, kAreaRight, kAreaBottom, absentTemplate_.constData(), &ax, &ay),
        "find an absent picture");

    TX_cs_mouseLeftClick(x, y);
    check(QString::fromUtf8(TX_baseclass_getColor(x, y)) == expectedColour_, "read a pixel");
    TX_cs_keyPress(kKeyA);

    const QByteArray text = "cycle " + QByteArray::number(index) + " 循环\n";
    const QByteArray file = path("text.txt");
    check(TX_file_write(file.constData(), text.constData(), "UTF-8"), "write a file");
    const int size = TX_file_getFileSize(file.constData());
    std::vector<char> buffer(std::size_t(std::max(size, 0)) + TX_FILE_READ_MARGIN);
    const int read = TX_file_read(file.constData(), buffer.data(), "UTF-8");
    check(QByteArray(buffer.data(), read) == text, "read a file");

    const QByteArray db = path("soak.db");
    check(TX_sqlite_execSQL(
              db.constData(),
              QByteArray("INSERT INTO soak (id, v) VALUES (" + QByteArray::number(index + 1)
                         + ", 'cycle " + QByteArray::number(index) + "')")
                  .constData()),
          "sqlite insert");
    check(TX_sqlite_execSQL(
              db.constData(),
              QByteArray("SELECT v FROM soak WHERE id = " + QByteArray::number(index + 1))
                  .constData()),
          "sqlite query");

    const QByteArray archive = path("text.zip");
    const QByteArray unpacked = path("unpacked.txt");
    check(TX_utils_zipFile(file.constData(), archive.constData(), "soak"), "zip");
    TX_utils_unZip(archive.constData(), unpacked.constData(), "soak");
    QFile source(QFile::decodeName(file)), back(QFile::decodeName(unpacked));
    check(source.open(QIODevice::ReadOnly) && back.open(QIODevice::ReadOnly)
              && back.readAll() == source.readAll(),
          "unzip");
    source.close();
    back.close();
    QFile::remove(QFile::decodeName(unpacked));

    if (ocrEvery_ > 0 && index % ocrEvery_ == 0)
        check(QByteArray(TX_ocr_imgTextPath(path("text.png").constData())).contains("SOAK"), "ocr");

    // The window takes the click and the key, as an application would.
    QApplication::processEvents();
}

}  // namespace tavix::soak
