#include "tesseract_reader.h"

#include <tesseract/baseapi.h>
#include <leptonica/allheaders.h>
#include <tesseract/resultiterator.h>

#include <QCryptographicHash>
#include <QtGlobal>
#include <QtMath>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine_pool.h"
#include "run_cache.h"

namespace tavix::ocrwords {

namespace {

// One call at a time reads with the engines: each reads one picture at a
// time, and a call keeps all of them busy.
std::mutex readingMutex;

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

// The text lines of the picture set in the engine. Screens hold scattered
// short texts (button labels, menu items): the sparse-text layout finds each
// of them, where the page layout drops a lone label beside a text column.
std::vector<QRect> textLines(tesseract::TessBaseAPI& engine)
{
    std::vector<QRect> lines;
    engine.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    std::unique_ptr<tesseract::PageIterator> it(engine.AnalyseLayout());
    if (!it)
        return lines;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!it->Empty(tesseract::RIL_TEXTLINE)
            && it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
            lines.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

// Lines side by side on one baseline, less than a line's height apart, form a
// run read as one line: the sparse layout cuts a character whose strokes do
// not touch (定, 宝, 二) into pieces, which read as nonsense alone.
std::vector<QRect> runsOf(std::vector<QRect> lines)
{
    std::sort(lines.begin(), lines.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    std::vector<QRect> runs;
    for (const QRect& line : lines) {
        const auto joins = [&](const QRect& run) {
            const int gap = std::max(run.height(), line.height());
            const int overlap =
                std::min(line.bottom(), run.bottom()) - std::max(line.top(), run.top());
            return line.intersects(run.adjusted(-gap, 0, gap, 0))
                && overlap * 2 >= std::min(line.height(), run.height());
        };
        const auto run = std::find_if(runs.begin(), runs.end(), joins);
        if (run != runs.end())
            *run |= line;
        else
            runs.push_back(line);
    }
    return runs;
}

// The rectangle a run is read in: a margin around it, as the line recogniser
// expects, but none of the lines above and below, whose ascenders and
// descenders would read as letters.
QRect readingArea(const std::vector<QRect>& runs, std::size_t index)
{
    const QRect& run = runs[index];
    const int side = std::max(2, run.height() / 2);
    const int margin = std::max(2, run.height() / 8);
    int top = run.top() - margin;
    int bottom = run.bottom() + margin;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const QRect& other = runs[i];
        if (i == index || other.right() < run.left() || other.left() > run.right())
            continue;
        if (other.bottom() < run.top())
            top = std::max(top, other.bottom() + 1);
        else if (other.top() > run.bottom())
            bottom = std::min(bottom, other.top() - 1);
    }
    return QRect(QPoint(run.left() - side, top), QPoint(run.right() + side, bottom));
}

// A digest of the pixels of `area` (whole 32-bit words of each row, so a few
// pixels beside it count too: a key is never less exact than the reading).
QByteArray pixelDigest(Pix* pix, const QRect& area)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int size[] = {area.width(), area.height()};
    hash.addData(reinterpret_cast<const char*>(size), sizeof size);
    const l_uint32* data = pixGetData(pix);
    const int wordsPerLine = pixGetWpl(pix);
    const int first = area.left() / 4;
    const int last = area.right() / 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        hash.addData(reinterpret_cast<const char*>(data + std::ptrdiff_t(y) * wordsPerLine + first),
                     (last - first + 1) * int(sizeof(l_uint32)));
    return hash.result();
}

// Reads `area` of `pix` as one line of text. The engine is given that area
// alone: engines read side by side, each with only the run it reads.
std::vector<RunWord> readRun(tesseract::TessBaseAPI& engine, Pix* pix, int resolution,
                             const QRect& area, Level level)
{
    std::vector<RunWord> words;
    Box* box = boxCreate(area.x(), area.y(), area.width(), area.height());
    const PixHandle run(box ? pixClipRectangle(pix, box, nullptr) : nullptr);
    boxDestroy(&box);
    if (!run)
        return words;
    engine.SetImage(run.get());
    engine.SetSourceResolution(resolution);
    engine.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    if (engine.Recognize(nullptr) != 0)
        return words;
    std::unique_ptr<tesseract::ResultIterator> it(engine.GetIterator());
    const tesseract::PageIteratorLevel unit =
        level == Level::Word ? tesseract::RIL_WORD : tesseract::RIL_TEXTLINE;
    if (!it)
        return words;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (it->Empty(unit) || !it->BoundingBox(unit, &left, &top, &right, &bottom))
            continue;
        words.push_back({takeText(it->GetUTF8Text(unit)),
                         QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                         std::clamp(it->Confidence(unit) / 100.0, 0.0, 1.0)});
    } while (it->Next(unit));
    return words;
}

// Runs read once, across calls and language lists; a screen of text has a
// few hundred.
constexpr std::size_t kRunsKept = 4096;

// The words of one run in the picture's pixels.
void addRun(const std::vector<RunWord>& read, QPoint origin, double scale, int line,
            std::vector<Word>* words)
{
    for (const RunWord& word : read) {
        const QRect box = word.box.translated(origin);
        // Frames and separators read as "|", "=" or "—": no letter, no digit.
        if (std::none_of(word.text.begin(), word.text.end(),
                         [](QChar c) { return c.isLetterOrNumber(); })
            || box.height() < 3 * scale)
            continue;
        words->push_back({word.text,
                          QRect(QPoint(qFloor(box.left() / scale), qFloor(box.top() / scale)),
                                QPoint(qCeil((box.right() + 1) / scale) - 1,
                                       qCeil((box.bottom() + 1) / scale) - 1)),
                          word.confidence, line});
    }
}

void sortInReadingOrder(std::vector<Word>* words)
{
    // Lines by their top, grouped into rows of lines that overlap vertically
    // by half or more, each row left to right.
    std::map<int, QRect> lineBoxes;
    for (const Word& word : *words)
        lineBoxes[word.line] |= word.box;
    std::vector<int> lines;
    for (const auto& entry : lineBoxes)
        lines.push_back(entry.first);
    std::sort(lines.begin(), lines.end(),
              [&](int a, int b) { return lineBoxes[a].top() < lineBoxes[b].top(); });
    std::map<int, std::pair<int, int>> orderOf;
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
        orderOf[lines[i]] = {row, box.left()};
    }
    std::stable_sort(words->begin(), words->end(), [&](const Word& a, const Word& b) {
        return orderOf[a.line] < orderOf[b.line];
    });
    // Lines renumbered in that order.
    std::map<int, int> renumbered;
    for (Word& word : *words) {
        const auto found = renumbered.emplace(word.line, int(renumbered.size())).first;
        word.line = found->second;
    }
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
    const QRect whole(0, 0, int(pixGetWidth(pix.get())), int(pixGetHeight(pix.get())));
    std::lock_guard<std::mutex> lock(readingMutex);
    static EnginePool engines;
    tesseract::TessBaseAPI* layout = engines.first(languages);
    if (!layout)
        return std::nullopt;
    static RunCache cache(kRunsKept);
    const int resolution = int(96 * scale);
    layout->SetImage(pix.get());
    layout->SetSourceResolution(resolution);
    const std::vector<QRect> runs = runsOf(textLines(*layout));
    layout->Clear();

    // Runs read before come from the cache; the others are read side by side.
    const QString how =
        QStringLiteral("%1 %2 %3")
            .arg(languages, level == Level::Word ? QStringLiteral("word") : QStringLiteral("line"))
            .arg(scale);
    std::vector<QRect> areas(runs.size());
    std::vector<std::string> keys(runs.size());
    std::vector<std::optional<std::vector<RunWord>>> read(runs.size());
    std::vector<int> unread;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        areas[i] = readingArea(runs, i).intersected(whole);
        keys[i] = RunCache::key(pixelDigest(pix.get(), areas[i]), how);
        read[i] = cache.find(keys[i]);
        if (!read[i])
            unread.push_back(int(i));
    }
    engines.forEach(languages, int(unread.size()), [&](tesseract::TessBaseAPI& engine, int index) {
        const int run = unread[index];
        read[run] = readRun(engine, pix.get(), resolution, areas[run], level);
    });

    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!read[i])
            continue;  // an engine that could not be loaded left it
        addRun(*read[i], areas[i].topLeft(), scale, int(i), &words);
        cache.store(keys[i], std::move(*read[i]));
    }
    sortInReadingOrder(&words);
    return words;
}

}  // namespace tavix::ocrwords
