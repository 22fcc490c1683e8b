#include "screen_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <optional>

#include "core/json_argument.h"
#include "core/polled_waits.h"
#include "core/desktop.h"
#include "core/image_file.h"
#include "core/shared_state.h"
#include "tavix/record.hpp"
#include "tesseract_reader.h"

namespace tavix::ocrwords {

namespace {

constexpr auto kWaitPoll = std::chrono::milliseconds(100);

struct Options {
    QString languages = QStringLiteral("chi_sim+eng");
    Level level = Level::Word;
    double scale = kDefaultScale;
    int fuzzy = 0;  // edits allowed; -1: a fifth of the text's length
};

std::optional<Options> readOptions(const QByteArray& json)
{
    Options options;
    const std::optional<QJsonDocument> document = core::jsonArgument(json, "ocr: the options");
    if (!document)
        return std::nullopt;
    if (document->isNull())
        return options;
    if (!document->isObject()) {
        qWarning("ocr: the options are not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document->object();
    const QString languages = object.value(QStringLiteral("lang")).toString();
    if (!languages.isEmpty())
        options.languages = languages;
    const QString level = object.value(QStringLiteral("level")).toString();
    if (level == QLatin1String("line")) {
        options.level = Level::Line;
    } else if (!level.isEmpty() && level != QLatin1String("word")) {
        qWarning("ocr: level must be \"word\" or \"line\"");
        return std::nullopt;
    }
    if (object.value(QStringLiteral("scale")).isDouble())
        options.scale = std::clamp(object.value(QStringLiteral("scale")).toDouble(), 1.0, 4.0);
    const QJsonValue fuzzy = object.value(QStringLiteral("fuzzy"));
    if (fuzzy.isBool())
        options.fuzzy = fuzzy.toBool() ? -1 : 0;
    else if (fuzzy.isDouble())
        options.fuzzy = std::max(0, int(fuzzy.toDouble()));
    return options;
}

QJsonObject item(const QString& text, const QRect& box, double confidence)
{
    return {{QStringLiteral("text"), text},           {QStringLiteral("x"), box.x()},
            {QStringLiteral("y"), box.y()},           {QStringLiteral("width"), box.width()},
            {QStringLiteral("height"), box.height()}, {QStringLiteral("confidence"), confidence}};
}

const char* kept(QByteArray* store, const QJsonDocument& document)
{
    *store = document.toJson(QJsonDocument::Compact);
    return store->constData();
}

const char* listed(QByteArray* store, const std::optional<std::vector<Word>>& words, QPoint offset)
{
    if (!words)
        return nullptr;
    QJsonArray array;
    for (const Word& word : *words)
        array.append(item(word.text, word.box.translated(offset), word.confidence));
    return kept(store, QJsonDocument(array));
}

// The area of the screen asked for, and its picture; a null picture (logged)
// when it cannot be grabbed.
QImage grab(const QRect& area)
{
    const QImage picture = core::grabScreen(area.isValid() ? area : QRect());
    if (picture.isNull())
        qWarning("ocr: the screen area cannot be grabbed");
    return picture;
}

QString compact(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

struct Found {
    QString text;
    QRect box;
    double confidence;
};

// The first place of `text` among the words, within one line.
std::optional<Found> place(const std::vector<Word>& words, const QString& text, int fuzzy)
{
    const QString wanted = compact(text);
    if (wanted.isEmpty())
        return std::nullopt;
    const int allowed = fuzzy < 0 ? std::max(1, int(wanted.size()) / 5) : fuzzy;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = start;
        while (end < words.size() && words[end].line == words[start].line)
            ++end;
        // The line without spaces, and for each character its word.
        QString line;
        std::vector<std::size_t> wordOf;
        for (std::size_t i = start; i < end; ++i) {
            const QString part = compact(words[i].text);
            line += part;
            wordOf.insert(wordOf.end(), std::size_t(part.size()), i);
        }
        int from = line.indexOf(wanted);
        int length = int(wanted.size());
        if (from < 0 && allowed > 0) {
            int best = allowed + 1;
            for (int size = std::max(1, length - allowed); size <= length + allowed; ++size) {
                for (int at = 0; at + size <= line.size(); ++at) {
                    const int distance = editDistance(line.mid(at, size), wanted);
                    if (distance < best || (distance == best && from >= 0 && at < from)) {
                        best = distance;
                        from = at;
                        length = size;
                    }
                }
            }
            if (best > allowed)
                from = -1;
        }
        if (from >= 0) {
            const std::size_t first = wordOf[std::size_t(from)];
            const std::size_t last = wordOf[std::size_t(from + length - 1)];
            Found found{QString(), QRect(), 1.0};
            QStringList texts;
            for (std::size_t i = first; i <= last; ++i) {
                texts << words[i].text;
                found.box |= words[i].box;
                found.confidence = std::min(found.confidence, words[i].confidence);
            }
            found.text = texts.join(QLatin1Char(' '));
            return found;
        }
        start = end;
    }
    return std::nullopt;
}

core::PolledWaits waits;

}  // namespace

int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(std::size_t(b.size()) + 1), current(std::size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[std::size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[std::size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[std::size_t(j)] = std::min(
                {previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[std::size_t(b.size())];
}

const char* words(const QString& base64Picture, const QByteArray& options)
{
    thread_local QByteArray store;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed)
        return nullptr;
    static const QString prefix = QStringLiteral("data:image/png;base64,");
    QString data = base64Picture.trimmed();
    const int comma = data.startsWith(QLatin1String("data:")) ? data.indexOf(QLatin1Char(',')) : -1;
    if (comma >= 0)
        data = data.mid(comma + 1);
    const QImage picture = core::decodeImageBytes(QByteArray::fromBase64(data.toLatin1()));
    if (picture.isNull()) {
        qWarning("ocr.words: the data is no picture");
        return nullptr;
    }
    return listed(&store, readWords(picture, parsed->languages, parsed->level, parsed->scale),
                  QPoint());
}

const char* wordsImage(const QByteArray& options)
{
    thread_local QByteArray store;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed)
        return nullptr;
    const QImage picture = core::sharedRecord().image;
    if (picture.isNull()) {
        qWarning("ocr.words: the image is empty");
        return nullptr;
    }
    return listed(&store, readWords(picture, parsed->languages, parsed->level, parsed->scale),
                  QPoint());
}

const char* screenWords(const QRect& area, const QByteArray& options)
{
    thread_local QByteArray store;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed)
        return nullptr;
    const QImage picture = grab(area);
    if (picture.isNull())
        return nullptr;
    const QPoint offset = area.isValid() ? area.topLeft() : core::primaryScreenGeometry().topLeft();
    return listed(&store, readWords(picture, parsed->languages, parsed->level, parsed->scale),
                  offset);
}

namespace {

std::optional<Found> findOnPicture(const QImage& picture, const QString& text,
                                   const Options& options)
{
    const auto words = readWords(picture, options.languages, Level::Word, options.scale);
    return words ? place(*words, text, options.fuzzy) : std::nullopt;
}

const char* answer(QByteArray* store, const std::optional<Found>& found, QPoint offset)
{
    if (!found)
        return nullptr;
    return kept(store,
                QJsonDocument(item(found->text, found->box.translated(offset), found->confidence)));
}

}  // namespace

const char* findText(const QString& text, const QRect& area, const QByteArray& options)
{
    thread_local QByteArray store;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed || compact(text).isEmpty())
        return nullptr;
    const QImage picture = grab(area);
    if (picture.isNull())
        return nullptr;
    const QPoint offset = area.isValid() ? area.topLeft() : core::primaryScreenGeometry().topLeft();
    const std::optional<Found> found = findOnPicture(picture, text, *parsed);
    if (!found)
        qDebug().noquote() << "ocr.findText: not on the screen:" << text;
    return answer(&store, found, offset);
}

const char* waitText(const QString& text, int timeoutMs, const QRect& area,
                     const QByteArray& options)
{
    thread_local QByteArray store;
    const std::optional<Options> parsed = readOptions(options);
    if (!parsed || compact(text).isEmpty())
        return nullptr;
    const QPoint offset = area.isValid() ? area.topLeft() : core::primaryScreenGeometry().topLeft();
    std::optional<Found> found;
    QImage last;
    const core::PolledWaits::Outcome outcome = waits.wait(timeoutMs, kWaitPoll, [&] {
        const QImage picture = grab(area);
        // An unchanged screen is not read again.
        if (!picture.isNull() && picture != last) {
            found = findOnPicture(picture, text, *parsed);
            last = picture;
        }
        return found || picture.isNull();
    });
    if (!found && outcome != core::PolledWaits::Outcome::Stopped)
        qWarning("ocr.waitText: \"%s\" did not appear within %d ms", qUtf8Printable(text),
                 timeoutMs);
    return answer(&store, found, offset);
}

int stopWaits()
{
    return waits.stopAll();
}

}  // namespace tavix::ocrwords
