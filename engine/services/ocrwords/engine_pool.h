// Tesseract engines per language list, loaded on first use and kept for the
// process: loading chi_sim+eng takes a tenth of a second or more, reading a
// screen of text seconds. A screen's runs of text are read side by side, one
// engine per processor, since a Tesseract engine reads one picture at a time.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace tavix::ocrwords {

class EnginePool {
public:
    // At most this many engines per language list: past four, a screen's
    // runs are too few to keep more busy, and each engine holds its models.
    static constexpr int kMostEngines = 4;

    EnginePool();
    ~EnginePool();

    // The first engine for `languages`, loading it if need be; null, with a
    // log line, when its models cannot be loaded.
    tesseract::TessBaseAPI* first(const QString& languages);

    // Calls `read(engine, index)` for each index below `count` on up to one
    // thread per processor (the calling thread one of them), each with an
    // engine of its own for `languages` (loaded when first needed), and
    // clears the engines after. Returns when all are done. One caller at a
    // time.
    void forEach(const QString& languages, int count,
                 const std::function<void(tesseract::TessBaseAPI&, int)>& read);

private:
    tesseract::TessBaseAPI* engine(const QString& languages, int slot);

    int threads_;
    std::map<QString, std::vector<std::unique_ptr<tesseract::TessBaseAPI>>> engines_;
};

}  // namespace tavix::ocrwords
