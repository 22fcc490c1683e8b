// ocr.screenWords of a 1920 x 1080 screen of text, warm, next to what
// ocr.imgText does with the same picture (the tesseract program, models loaded
// on every run); the first call, which loads the models, separately; and
// ocr.findText on that screen.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "tavix.h"

namespace {

QString picturePath;

void screenWordsWarm(benchmark::State& state)
{
    for (auto _ : state) {
        if (!TX_ocrwords_screenWords(0, 0, 0, 0, nullptr)) {
            state.SkipWithError("no words");
            break;
        }
    }
}

// What ocr.imgText does: the OCR program on a picture file.
void tesseractProgram(benchmark::State& state)
{
    const QByteArray path = picturePath.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(TX_ocr_imgTextPath(path.constData()));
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

BENCHMARK(screenWordsWarm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(tesseractProgram)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(findText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    TX_api_initialize();
    QLabel screen;
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(15);
    screen.setFont(font);
    QString text;
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral(
                    "Line %1: the quick brown fox jumps over the lazy dog 敏捷的棕色狐狸跳过了懒狗 "
                    "确定 取消 打开文件\n")
                    .arg(line);
    screen.setText(text);
    screen.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    screen.setStyleSheet(QStringLiteral("background: white; color: black; padding: 10px"));
    screen.setWindowFlags(Qt::FramelessWindowHint);
    screen.setGeometry(QGuiApplication::primaryScreen()->geometry());
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen)) {
        std::fprintf(stderr, "ocr_words_bench: no display\n");
        return 1;
    }
    QTest::qWait(300);
    QTemporaryDir folder;
    picturePath = folder.filePath(QStringLiteral("screen.png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(picturePath);
    QElapsedTimer first;
    first.start();
    const char* words = TX_ocrwords_screenWords(0, 0, 0, 0, nullptr);
    std::printf("screen %dx%d; first ocr.screenWords (models loading): %lld ms, %s\n",
                QGuiApplication::primaryScreen()->geometry().width(),
                QGuiApplication::primaryScreen()->geometry().height(), first.elapsed(),
                words ? "words found" : "no words");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
