// A window for the studio's tests to click: it shows a picture that nothing
// else shows, writes that picture to the PNG file named by its first
// argument, and prints "ready" once drawn and "press X Y" (root coordinates)
// for each button press it gets.
//   click_target picture.png x y
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

QImage picture()
{
    QRandomGenerator random(24);
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    return image;
}

class Target : public QWidget {
public:
    Target() : picture_(picture()) { setWindowTitle("click target"); }
    QImage picture_;
    bool painted_ = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPoint(20, 20), picture_);
        if (!painted_) {
            painted_ = true;
            // After this paint has gone to the screen.
            QTimer::singleShot(0, [] {
                std::puts("ready");
                std::fflush(stdout);
            });
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        std::printf("press %d %d\n", event->globalPos().x(), event->globalPos().y());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    Target target;
    if (!target.picture_.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 2;
    target.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), 160, 100);
    target.show();
    // Asks for the first paint again until it came: under a window manager
    // that took the window over while it was being mapped, the first expose
    // can be lost and nothing would ever say "ready". A window still not
    // exposed is mapped afresh, which the window manager takes over anew.
    QTimer repaint;
    int tries = 0;
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        if (target.painted_) {
            repaint.stop();
            return;
        }
        const bool exposed = target.windowHandle() && target.windowHandle()->isExposed();
        std::fprintf(stderr, "click target: not drawn yet (%s), try %d\n",
                     exposed ? "exposed" : "not exposed", ++tries);
        if (exposed || tries % 2 == 1) {
            target.update();
        } else {
            target.hide();
            target.show();
        }
    });
    repaint.start(500);
    return app.exec();
}
