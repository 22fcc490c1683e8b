#include "engine_pool.h"

#include <tesseract/baseapi.h>
#ifdef _OPENMP
#include <omp.h>
#endif

#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace tavix::ocrwords {

namespace {

std::unique_ptr<tesseract::TessBaseAPI> loaded(const QString& languages)
{
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        qWarning(
            "ocr: the Tesseract models for \"%s\" cannot be loaded (apt-get install "
            "tesseract-ocr-chi-sim "
            "tesseract-ocr-eng)",
            qUtf8Printable(languages));
        return nullptr;
    }
    // Sauvola's local threshold: dark text on coloured buttons and panels of
    // different brightness, which one global threshold loses.
    engine->SetVariable("thresholding_method", "2");
    engine->SetVariable("debug_file", "/dev/null");
    return engine;
}

// Each engine reads on its own thread alone: Tesseract's OpenMP teams spin on
// a busy desktop and took four times the processor time for the same text.
// OMP_THREAD_LIMIT is read once, when the library loads, so the limit is set
// here; a limit the user set is kept.
void oneThreadHere()
{
#ifdef _OPENMP
    if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT"))
        omp_set_max_active_levels(0);
#endif
}

}  // namespace

EnginePool::EnginePool() : threads_(std::clamp(QThread::idealThreadCount(), 1, kMostEngines)) {}

EnginePool::~EnginePool() = default;

tesseract::TessBaseAPI* EnginePool::engine(const QString& languages, int slot)
{
    auto& list = engines_[languages];
    if (list.size() <= std::size_t(slot))
        list.resize(slot + 1);
    if (!list[slot])
        list[slot] = loaded(languages);
    return list[slot].get();
}

tesseract::TessBaseAPI* EnginePool::first(const QString& languages)
{
    return engine(languages, 0);
}

void EnginePool::forEach(const QString& languages, int count,
                         const std::function<void(tesseract::TessBaseAPI&, int)>& read)
{
    // Engines are loaded here, one after the other: loading sets Tesseract's
    // process-wide settings, which the other threads read while they work.
    std::vector<tesseract::TessBaseAPI*> mine;
    for (int slot = 0; slot < std::min(threads_, count); ++slot)
        if (tesseract::TessBaseAPI* engine = this->engine(languages, slot))
            mine.push_back(engine);
    std::atomic<int> next{0};
    // What a thread threw (out of memory, say) is thrown again on the
    // caller's thread, whose export turns it into a failure.
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto worker = [&](tesseract::TessBaseAPI* engine) {
        try {
            oneThreadHere();
            for (int index = next++; index < count; index = next++)
                read(*engine, index);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            next = count;
        }
        engine->Clear();
    };
    std::vector<std::thread> threads;
    try {
        for (std::size_t slot = 1; slot < mine.size(); ++slot)
            threads.emplace_back(worker, mine[slot]);
    } catch (const std::system_error&) {
        // No thread to be had: the threads started, and this one, read it all.
    }
    if (!mine.empty())
        worker(mine[0]);
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace tavix::ocrwords
