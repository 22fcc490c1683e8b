// ocr.screenWords of a 1920 x 1080 screen of text, warm, next to what
// ocr.imgText does with the same picture (the tesseract program, models loaded
// on every run), as ratios measured in the same run: on the same screen again
// (what a script that looks twice sees) and on a screen whose every line is new
// (all text read afresh). The first call, which loads the models, separately;
// ocr.findText on that screen; and how much of the text was read right, so that
// speed is not bought with misses. Last, a sparse screen (sixteen labels far
// apart, as dialogs show them) read afresh each time, next to the program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

#include "tavix.h"

namespace {

constexpr int kLines = 40;
constexpr int kPadding = 10;

QLabel* screen = nullptr;
QWidget* sparseScreen = nullptr;  // a dialog-like screen: a few labels far apart
QString picturePath;
QStringList shownLines;
int screensShown = 0;
std::vector<double> programSeconds;        // wall time of each run of the program
std::vector<double> programCpuSeconds;     // its processor time
std::vector<double> sparseProgramSeconds;  // the program on the sparse screen

QStringList linesOf(int variant)
{
    QStringList words = {
        QStringLiteral("the"),  QStringLiteral("quick"), QStringLiteral("brown"),
        QStringLiteral("fox"),  QStringLiteral("jumps"), QStringLiteral("over"),
        QStringLiteral("lazy"), QStringLiteral("dog"),   QStringLiteral("敏捷的棕色狐狸跳过了懒狗"),
        QStringLiteral("确定"), QStringLiteral("取消"),  QStringLiteral("打开文件")};
    QStringList lines;
    for (int line = 0; line < kLines; ++line) {
        // Every screen and line its own order of words: nothing read before.
        std::rotate(words.begin(), words.begin() + (line + variant) % words.size(), words.end());
        lines << QStringLiteral("Line %1: %2").arg(variant * kLines + line).arg(words.join(' '));
    }
    return lines;
}

void show(const QStringList& lines)
{
    shownLines = lines;
    screen->setText(lines.join('\n'));
    QTest::qWait(300);
}

int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(b.size() + 1), current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

QString compact(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The characters read right, out of those shown: each word goes to the line
// whose band holds its centre.
double readRight(const char* json)
{
    if (!json)
        return 0;
    const int pitch = QFontMetrics(screen->font()).lineSpacing();
    std::map<int, QString> read;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array()) {
        const QJsonObject word = value.toObject();
        const int centre = word["y"].toInt() + word["height"].toInt() / 2;
        read[(centre - kPadding) / pitch] += compact(word["text"].toString());
    }
    int right = 0, all = 0;
    for (int line = 0; line < shownLines.size(); ++line) {
        const QString shown = compact(shownLines[line]);
        all += shown.size();
        right += std::max(0, int(shown.size()) - editDistance(read[line], shown));
    }
    return all ? double(right) / all : 0;
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// This process's resident memory (the engines and their models).
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// What ocr.imgText does: the OCR program on a picture file.
void tesseractProgram(benchmark::State& state)
{
    const QByteArray path = picturePath.toUtf8();
    for (auto _ : state) {
        const double cpu = childrenCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(TX_ocr_imgTextPath(path.constData()));
        programSeconds.push_back(timer.nsecsElapsed() / 1e9);
        programCpuSeconds.push_back(childrenCpuSeconds() - cpu);
        state.counters["cpu_s"] = programCpuSeconds.back();
    }
}

// One call of ocr.screenWords, timed, with its ratios to the program.
void timedScreenWords(benchmark::State& state)
{
    const double cpu = processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const char* json = TX_ocrwords_screenWords(0, 0, 0, 0, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuSeconds = processCpuSeconds() - cpu;
    if (!json) {
        state.SkipWithError("no words");
        return;
    }
    state.SetIterationTime(seconds);
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["x_program"] = seconds / median(programSeconds);
    state.counters["cpu_x_program"] = cpuSeconds / median(programCpuSeconds);
    state.counters["read_right"] = readRight(json);
}

// The same screen again.
void screenWordsWarm(benchmark::State& state)
{
    for (auto _ : state)
        timedScreenWords(state);
}

// A screen of new lines each time.
void screenWordsNewText(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        show(linesOf(++screensShown));
        state.ResumeTiming();
        timedScreenWords(state);
    }
}

void findText(benchmark::State& state)
{
    for (auto _ : state) {
        if (!TX_ocrwords_findText("quick brown", 0, 0, 0, 0, nullptr)) {
            state.SkipWithError("not found");
            break;
        }
    }
}

// The sparse screen with labels never shown before: button and field labels
// spread over the screen, as automation meets them.
void showSparse(int variant)
{
    const QStringList words = {QStringLiteral("确定"),     QStringLiteral("取消"),
                               QStringLiteral("Save"),     QStringLiteral("Open file"),
                               QStringLiteral("打开文件"), QStringLiteral("Settings"),
                               QStringLiteral("帮助"),     QStringLiteral("Next")};
    const QList<QLabel*> labels = sparseScreen->findChildren<QLabel*>();
    for (int i = 0; i < labels.size(); ++i) {
        labels[i]->setText(QStringLiteral("%1 %2")
                               .arg(words[(i + variant) % words.size()])
                               .arg(variant * 100 + i));
        labels[i]->adjustSize();
    }
    sparseScreen->raise();
    QTest::qWait(300);
}

void sparseProgram(benchmark::State& state)
{
    showSparse(0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sparse.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    const QByteArray name = path.toUtf8();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(TX_ocr_imgTextPath(name.constData()));
        sparseProgramSeconds.push_back(timer.nsecsElapsed() / 1e9);
    }
}

void sparseScreenWordsNewText(benchmark::State& state)
{
    int variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        showSparse(++variant);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const char* json = TX_ocrwords_screenWords(0, 0, 0, 0, nullptr);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!json) {
            state.SkipWithError("no words");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["x_program"] = seconds / median(sparseProgramSeconds);
        state.counters["words"] = QJsonDocument::fromJson(json).array().size();
    }
}

BENCHMARK(tesseractProgram)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(screenWordsWarm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
BENCHMARK(screenWordsNewText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
BENCHMARK(findText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
// Last: they show the sparse screen over the screen of text.
BENCHMARK(sparseProgram)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(sparseScreenWordsNewText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TX_api_initialize();
    QLabel label;
    screen = &label;
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(15);
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setStyleSheet(
        QStringLiteral("background: white; color: black; padding: %1px").arg(kPadding));
    label.setWindowFlags(Qt::FramelessWindowHint);
    label.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QWidget sparse;
    sparseScreen = &sparse;
    sparse.setStyleSheet(QStringLiteral("background: white; color: black"));
    sparse.setWindowFlags(Qt::FramelessWindowHint);
    sparse.setGeometry(QGuiApplication::primaryScreen()->geometry());
    // Sixteen labels on a loose grid, each row shifted: far from each other.
    for (int i = 0; i < 16; ++i) {
        auto* item = new QLabel(&sparse);
        item->setFont(font);
        item->move(120 + (i % 4) * 440 + (i / 4) * 60, 90 + (i / 4) * 250);
    }
    sparse.show();  // under the screen of text until the sparse benchmarks
    label.show();
    if (!QTest::qWaitForWindowExposed(&label)) {
        std::fprintf(stderr, "ocr_words_bench: no display\n");
        return 1;
    }
    show(linesOf(0));
    QTemporaryDir folder;
    picturePath = folder.filePath(QStringLiteral("screen.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(picturePath);
    QElapsedTimer first;
    const double residentBefore = residentMiB();
    first.start();
    const char* words = TX_ocrwords_screenWords(0, 0, 0, 0, nullptr);
    std::printf(
        "screen %dx%d; first ocr.screenWords (models loading): %lld ms, %.1f %% read "
        "right, resident memory +%.1f MiB\n",
        QGuiApplication::primaryScreen()->geometry().width(),
        QGuiApplication::primaryScreen()->geometry().height(), first.elapsed(),
        100 * readRight(words), residentMiB() - residentBefore);
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
