#include "tesseract_reader.h"

#include <tesseract/baseapi.h>
#include <leptonica/allheaders.h>
#include <tesseract/resultiterator.h>

#include <QtGlobal>
#include <QtMath>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>

namespace tavix::ocrwords {

namespace {

// One engine per language list, made on first use: loading chi_sim+eng takes
// about half a second, recognising a screen much less. Calls are serialised:
// one engine recognises one picture at a time.
std::mutex engineMutex;

tesseract::TessBaseAPI* engineFor(const QString& languages)
{
    static std::map<QString, std::unique_ptr<tesseract::TessBaseAPI>> engines;
    auto found = engines.find(languages);
    if (found != engines.end())
        return found->second.get();
    // One thread, as the OCR program runs: recognition runs beside the
    // automation it serves (the OpenMP runtime reads this once, at start).
    if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT"))
        qputenv("OMP_THREAD_LIMIT", "1");
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        qWarning(
            "ocr: the Tesseract models for \"%s\" cannot be loaded (apt-get install "
            "tesseract-ocr-chi-sim "
            "tesseract-ocr-eng)",
            qUtf8Printable(languages));
        return nullptr;
    }
    // Screens hold scattered short texts (button labels, menu items): the
    // sparse-text layout finds each of them, where the page layout drops a
    // lone label beside a text column.
    engine->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    // Sauvola's local threshold: dark text on coloured buttons and panels of
    // different brightness, which one global threshold loses.
    engine->SetVariable("thresholding_method", "2");
    engine->SetVariable("debug_file", "/dev/null");
    return engines.emplace(languages, std::move(engine)).first->second.get();
}

// Grey and enlarged: small screen fonts are below the character height the
// models were trained on. Leptonica's linear interpolation keeps strokes
// sharper than an area-averaging scale, which Tesseract reads better. Light
// text on dark panels is left to Tesseract, which inverts lines that read
// better inverted.
struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDeleter>;

PixHandle prepared(const QImage& picture, double scale)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    PixHandle pix(pixCreate(grey.width(), grey.height(), 8));
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int words = pixGetWpl(pix.get());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        l_uint32* line = data + std::ptrdiff_t(y) * words;
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    if (scale <= 1.01)
        return pix;
    return PixHandle(pixScaleGrayLI(pix.get(), float(scale), float(scale)));
}

QString takeText(char* text)
{
    const QString result = QString::fromUtf8(text).trimmed();
    delete[] text;
    return result;
}

std::vector<Word> collect(tesseract::TessBaseAPI& engine, Level level, double scale, int firstLine)
{
    std::vector<Word> words;
    std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator());
    const tesseract::PageIteratorLevel unit =
        level == Level::Word ? tesseract::RIL_WORD : tesseract::RIL_TEXTLINE;
    int line = firstLine - 1;
    if (!it)
        return words;
    do {
        if (it->Empty(unit))
            continue;
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            ++line;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it->BoundingBox(unit, &left, &top, &right, &bottom))
            continue;
        const QString text = takeText(it->GetUTF8Text(unit));
        // Frames and separators read as "|", "=" or "—": no letter, no digit.
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); })
            || bottom - top < 3 * scale)
            continue;
        const QRect box(QPoint(qFloor(left / scale), qFloor(top / scale)),
                        QPoint(qCeil(right / scale) - 1, qCeil(bottom / scale) - 1));
        words.push_back({text, box, std::clamp(it->Confidence(unit) / 100.0, 0.0, 1.0),
                         std::max(line, firstLine)});
    } while (it->Next(unit));
    return words;
}

// Sparse text layout takes a character whose strokes do not touch (定, 宝,
// 二) for several small ones, which then read as nonsense with a low
// confidence. Words side by side are grouped into runs; a run holding such a
// word is read again as one line.
constexpr double kDoubtful = 0.75;
constexpr int kMostRereads = 24;

void rereadSplitLines(tesseract::TessBaseAPI& engine, QSize size, double scale,
                      std::vector<Word>* words)
{
    std::vector<std::vector<std::size_t>> runs;
    std::vector<QRect> runBoxes;
    for (std::size_t i = 0; i < words->size(); ++i) {
        const QRect& box = (*words)[i].box;
        bool joined = false;
        for (std::size_t r = 0; r < runs.size() && !joined; ++r) {
            const QRect& run = runBoxes[r];
            const int gap = run.height();
            const int overlap =
                std::min(box.bottom(), run.bottom()) - std::max(box.top(), run.top());
            if (box.intersects(run.adjusted(-gap, 0, gap, 0))
                && overlap * 2 >= std::min(box.height(), run.height())) {
                runs[r].push_back(i);
                runBoxes[r] |= box;
                joined = true;
            }
        }
        if (!joined) {
            runs.push_back({i});
            runBoxes.push_back(box);
        }
    }
    std::vector<Word> kept;
    std::vector<Word> reread;
    int nextLine = 0;
    for (const Word& word : *words)
        nextLine = std::max(nextLine, word.line + 1);
    int rereads = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // A screen full of doubtful runs (a picture, not text) is not read run by run.
        const bool doubtful = rereads < kMostRereads
            && std::any_of(runs[r].begin(), runs[r].end(),
                           [&](std::size_t i) { return (*words)[i].confidence < kDoubtful; });
        if (!doubtful) {
            for (std::size_t i : runs[r])
                kept.push_back((*words)[i]);
            continue;
        }
        const QRect run = runBoxes[r];
        const int pad = std::max(2, run.height() / 4);
        const QRect area =
            QRect(qFloor((run.left() - pad) * scale), qFloor((run.top() - pad) * scale),
                  qCeil((run.width() + 2 * pad) * scale), qCeil((run.height() + 2 * pad) * scale))
                .intersected(QRect(QPoint(), size));
        ++rereads;
        engine.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        engine.SetRectangle(area.x(), area.y(), area.width(), area.height());
        std::vector<Word> again;
        if (engine.Recognize(nullptr) == 0)
            again = collect(engine, Level::Word, scale, nextLine++);
        engine.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
        const double before =
            std::accumulate(runs[r].begin(), runs[r].end(), 0.0,
                            [&](double sum, std::size_t i) { return sum + (*words)[i].confidence; })
            / double(runs[r].size());
        const double after = again.empty()
            ? 0
            : std::accumulate(again.begin(), again.end(), 0.0, [](double sum, const Word& w) {
                  return sum + w.confidence;
              }) / double(again.size());
        if (after > before) {
            for (Word& word : again)
                word.line = nextLine - 1;
            reread.insert(reread.end(), again.begin(), again.end());
        } else {
            for (std::size_t i : runs[r])
                kept.push_back((*words)[i]);
        }
    }
    kept.insert(kept.end(), reread.begin(), reread.end());
    *words = std::move(kept);
}

}  // namespace

std::optional<std::vector<Word>> readWords(const QImage& picture, const QString& languages,
                                           Level level, double scale)
{
    std::vector<Word> words;
    if (picture.isNull() || picture.width() < 3 || picture.height() < 3)
        return words;
    scale = std::clamp(scale, 1.0, 4.0);
    const PixHandle pix = prepared(picture, scale);
    if (!pix) {
        qWarning("ocr: no memory for the picture");
        return std::nullopt;
    }
    const QSize size(int(pixGetWidth(pix.get())), int(pixGetHeight(pix.get())));
    std::lock_guard<std::mutex> lock(engineMutex);
    tesseract::TessBaseAPI* engine = engineFor(languages);
    if (!engine)
        return std::nullopt;
    engine->SetImage(pix.get());
    engine->SetSourceResolution(int(96 * scale));
    if (engine->Recognize(nullptr) != 0) {
        qWarning("ocr: Tesseract could not recognise the picture");
        engine->Clear();
        return std::nullopt;
    }
    words = collect(*engine, level, scale, 0);
    if (level == Level::Word)
        rereadSplitLines(*engine, size, scale, &words);
    engine->Clear();

    // Reading order: lines by their top, grouped into rows of lines that
    // overlap vertically by half or more, each row left to right.
    std::map<int, QRect> lineBoxes;
    for (const Word& word : words)
        lineBoxes[word.line] |= word.box;
    std::vector<int> lines;
    for (const auto& entry : lineBoxes)
        lines.push_back(entry.first);
    std::sort(lines.begin(), lines.end(),
              [&](int a, int b) { return lineBoxes[a].top() < lineBoxes[b].top(); });
    std::vector<std::pair<int, int>> rowAndLeft(lines.size());
    int row = 0;
    QRect rowStart;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRect& box = lineBoxes[lines[i]];
        const int overlap =
            std::min(box.bottom(), rowStart.bottom()) - std::max(box.top(), rowStart.top());
        if (i == 0 || overlap * 2 < std::min(box.height(), rowStart.height())) {
            row += i == 0 ? 0 : 1;
            rowStart = box;
        }
        rowAndLeft[i] = {row, box.left()};
    }
    std::map<int, std::pair<int, int>> orderOf;
    for (std::size_t i = 0; i < lines.size(); ++i)
        orderOf[lines[i]] = rowAndLeft[i];
    std::stable_sort(words.begin(), words.end(), [&](const Word& a, const Word& b) {
        return orderOf[a.line] < orderOf[b.line];
    });
    // Lines renumbered in that order.
    std::map<int, int> renumbered;
    for (Word& word : words) {
        const auto found = renumbered.emplace(word.line, int(renumbered.size())).first;
        word.line = found->second;
    }
    return words;
}

}  // namespace tavix::ocrwords
