// Matches, waits and typing against their floors, measured in the same run.
//
// - BM_FindAll50 (the engine: 50 copies of a 32 x 32 template in 1920 x 1080,
//   all of them with their scores) against BM_OpenCvFindAll50 (matchTemplate,
//   threshold and non-maximum suppression): at most 0.5x.
// - BM_WaitForLatency (from the picture drawn to imagev's wait returning,
//   median of 20: median_ms) against one grab plus one search measured in the
//   same rounds (floor_median_ms; BM_GrabAndSearch alone): at most 1.5x plus
//   one change poll (allowed_ms).
// - BM_FindFlatOnFlat: a 6 x 6 picture of one colour on a 1920 x 1080 screen of
//   that colour, where every window matches (no floor: the worst case of the
//   comparison by colour, watched for its own sake).
// - BM_WaitStillScreenCpu: the CPU time of a 10 s wait on a still screen (<0.5 s).
// - BM_TypeText (2,000 characters of ASCII and CJK into a Qt text field:
//   characters per second, characters lost) against BM_XdotoolType (xdotool
//   type at its default delay, 200 characters): at least 5x faster.
// Needs an X display (tools/bench.sh starts a private Xvfb).
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <sys/resource.h>
#include <thread>

#include "core/desktop.h"
#include "image/bgra_view.h"
#include "image/match_search.h"
#include "tavix.h"

// After Qt and the engine's headers: Xlib's macros (None, Bool) clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// How often a wait looks again while it has no change notice (screen_wait.cpp).
constexpr double kChangePollMs = 40;

QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QByteArray dataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// A screen-like picture with 50 copies of the template on a 10 x 5 grid.
const QImage& fiftyCopies()
{
    static const QImage screen = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, QColor(20, 60, 110));
        gradient.setColorAt(1, QColor(230, 200, 160));
        painter.fillRect(image.rect(), gradient);
        const QImage templ = noise(32, 32, 1);
        for (int i = 0; i < 50; ++i)
            painter.drawImage(QPoint(40 + (i % 10) * 185, 60 + (i / 10) * 200 + (i % 3) * 17),
                              templ);
        return image;
    }();
    return screen;
}

void BM_FindAll50(benchmark::State& state)
{
    const QImage templ = noise(32, 32, 1);
    std::size_t found = 0;
    for (auto _ : state)
        found = tavix::image::findMatches(fiftyCopies(), templ, QRect(), 0.9, 100).matches.size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_FindAll50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture of one colour on a screen of that colour: every window matches,
// the worst case of the comparison by colour.
void BM_FindFlatOnFlat(benchmark::State& state)
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QImage templ(6, 6, QImage::Format_RGB32);
    templ.fill(Qt::black);
    const int max = int(state.range(0));
    std::size_t found = 0;
    for (auto _ : state)
        found = tavix::image::findMatches(screen, templ, QRect(), 0.9, max).matches.size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_FindFlatOnFlat)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvFindAll50(benchmark::State& state)
{
    const tavix::image::BgraView view(fiftyCopies());
    cv::Mat source, templ;
    cv::cvtColor(view.mat(), source, cv::COLOR_BGRA2BGR);
    const tavix::image::BgraView tview(noise(32, 32, 1));
    cv::cvtColor(tview.mat(), templ, cv::COLOR_BGRA2BGR);
    std::size_t found = 0;
    for (auto _ : state) {
        cv::Mat scores;
        cv::matchTemplate(source, templ, scores, cv::TM_CCOEFF_NORMED);
        struct Hit {
            cv::Point at;
            float score;
        };
        std::vector<Hit> hits;
        for (int y = 0; y < scores.rows; ++y) {
            const float* row = scores.ptr<float>(y);
            for (int x = 0; x < scores.cols; ++x)
                if (row[x] >= 0.9f)
                    hits.push_back({{x, y}, row[x]});
        }
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.score > b.score; });
        std::vector<cv::Point> kept;
        for (const Hit& h : hits) {
            bool overlaps = false;
            for (const cv::Point& k : kept)
                overlaps = overlaps || (std::abs(k.x - h.at.x) < 32 && std::abs(k.y - h.at.y) < 32);
            if (!overlaps)
                kept.push_back(h.at);
        }
        found = kept.size();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_OpenCvFindAll50)->Unit(benchmark::kMillisecond)->UseRealTime();

void pumpFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <class Done>
bool pumpUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

void BM_GrabAndSearch(benchmark::State& state)
{
    const QImage templ = noise(48, 32, 2);
    for (auto _ : state) {
        const tavix::core::DesktopShot shot = tavix::core::grabDesktop();
        benchmark::DoNotOptimize(tavix::image::findMatches(shot.image, templ, QRect(), 0.9, 1));
    }
}
BENCHMARK(BM_GrabAndSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A window of this bench's own X connection, drawn into with XPutImage: once
// XSync returns the server holds the pixels, so "drawn" is a known moment
// (a Qt window is painted some time after it is shown).
class XPicture {
public:
    XPicture(const QImage& picture, QPoint at)
        : display_(XOpenDisplay(nullptr)), pixels_(picture.convertToFormat(QImage::Format_RGB32))
    {
        if (!display_)
            return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), at.x(), at.y(),
                                unsigned(pixels_.width()), unsigned(pixels_.height()), 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        image_ =
            XCreateImage(display_, DefaultVisual(display_, DefaultScreen(display_)), 24, ZPixmap, 0,
                         reinterpret_cast<char*>(pixels_.bits()), unsigned(pixels_.width()),
                         unsigned(pixels_.height()), 32, int(pixels_.bytesPerLine()));
    }
    ~XPicture()
    {
        if (!display_)
            return;
        if (image_) {
            image_->data = nullptr;  // the QImage's memory
            XDestroyImage(image_);
        }
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    bool valid() const { return display_ && image_; }
    // Mapped, black.
    void showBlack()
    {
        XMapRaised(display_, window_);
        XClearWindow(display_, window_);
        XSync(display_, False);
    }
    void draw()
    {
        XPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, unsigned(pixels_.width()),
                  unsigned(pixels_.height()));
        XSync(display_, False);
    }
    void hide()
    {
        XUnmapWindow(display_, window_);
        XSync(display_, False);
    }

private:
    Display* display_;
    QImage pixels_;
    Window window_ = 0;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
};

// Each of 20 rounds: the time from the picture drawn to the wait returning,
// and the floor measured with the picture on the screen: one grab plus one
// search. The figures asked for are medians; the mean, lowest and highest
// latency are shown beside them.
void BM_WaitForLatency(benchmark::State& state)
{
    const QImage picture = noise(48, 32, 2);
    const QByteArray url = dataUrl(picture);
    XPicture window(picture, QPoint(700, 500));
    if (!window.valid()) {
        state.SkipWithError("needs an X display");
        return;
    }
    std::vector<double> latencies, floors;
    for (auto _ : state) {
        window.showBlack();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::atomic<bool> done{false};
        std::atomic<qint64> returnedAt{0};
        QElapsedTimer clock;
        clock.start();
        std::thread waiting([&] {
            TX_match match{};
            TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 10000, &match);
            returnedAt = clock.nsecsElapsed();
            done = true;
        });
        // The wait has searched the screen without the picture by now. This
        // thread sleeps meanwhile rather than spin an event loop, which would
        // take the processor from the wait it measures.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        window.draw();
        const qint64 shownAt = clock.nsecsElapsed();
        waiting.join();
        const double latency = double(returnedAt - shownAt) / 1e9;
        latencies.push_back(latency * 1e3);
        state.SetIterationTime(latency);

        QElapsedTimer floorClock;
        floorClock.start();
        const tavix::core::DesktopShot shot = tavix::core::grabDesktop();
        benchmark::DoNotOptimize(tavix::image::findMatches(shot.image, picture, QRect(), 0.9, 1));
        floors.push_back(double(floorClock.nsecsElapsed()) / 1e6);
        window.hide();
    }
    const double latencyMedian = median(latencies);
    const double floorMedian = median(floors);
    state.counters["median_ms"] = latencyMedian;
    state.counters["mean_ms"] =
        std::accumulate(latencies.begin(), latencies.end(), 0.0) / double(latencies.size());
    state.counters["min_ms"] = *std::min_element(latencies.begin(), latencies.end());
    state.counters["max_ms"] = *std::max_element(latencies.begin(), latencies.end());
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["median_per_floor"] = floorMedian > 0 ? latencyMedian / floorMedian : 0;
    // The allowance: 1.5 floors plus one poll of the wait for a change.
    state.counters["allowed_ms"] = 1.5 * floorMedian + kChangePollMs;
}
BENCHMARK(BM_WaitForLatency)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_WaitStillScreenCpu(benchmark::State& state)
{
    const QByteArray url = dataUrl(noise(48, 32, 3));
    for (auto _ : state) {
        const double before = cpuSeconds();
        TX_match match{};
        TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 10000, &match);
        state.counters["cpu_s"] = cpuSeconds() - before;
    }
}
BENCHMARK(BM_WaitStillScreenCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

QString mixedText(int length)
{
    const QString ascii = QStringLiteral("Hello, world 123! ");
    const QString cjk = QStringLiteral("你好世界自动化测试中文输入");
    QString text;
    QRandomGenerator random(4);
    while (text.size() < length)
        text += random.bounded(2) ? ascii.mid(int(random.bounded(ascii.size())), 1)
                                  : cjk.mid(int(random.bounded(cjk.size())), 1);
    return text.left(length);
}

struct Field {
    QPlainTextEdit edit;
    Field()
    {
        edit.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        edit.setGeometry(100, 100, 900, 600);
        edit.show();
        pumpUntil([&] { return edit.isVisible(); }, 3000);
        edit.activateWindow();
        pumpUntil([&] { return edit.hasFocus(); }, 3000);
        pumpFor(100);
    }
};

void BM_TypeText(benchmark::State& state)
{
    const QString text = mixedText(2000);
    const QByteArray bytes = text.toUtf8();
    Field field;
    double lost = 0;
    for (auto _ : state) {
        field.edit.clear();
        std::atomic<bool> done{false};
        std::thread typist([&] {
            TX_keys_typeText(bytes.constData(), 0);
            done = true;
        });
        pumpUntil([&] { return done.load(); }, 120000);
        typist.join();
        pumpUntil([&] { return field.edit.toPlainText().size() >= text.size(); }, 5000);
        lost = double(text.size() - field.edit.toPlainText().size());
        if (field.edit.toPlainText() != text && lost == 0)
            lost = 1;  // as many characters, not the same ones
    }
    state.counters["chars_per_s"] =
        benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lost"] = lost;
}
BENCHMARK(BM_TypeText)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XdotoolType(benchmark::State& state)
{
    const QString text = mixedText(200);
    Field field;
    double lost = 0;
    for (auto _ : state) {
        field.edit.clear();
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), text});
        pumpUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 120000);
        pumpUntil([&] { return field.edit.toPlainText().size() >= text.size(); }, 3000);
        lost = double(text.size() - field.edit.toPlainText().size());
    }
    state.counters["chars_per_s"] =
        benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lost"] = lost;
}
BENCHMARK(BM_XdotoolType)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    TX_api_initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
