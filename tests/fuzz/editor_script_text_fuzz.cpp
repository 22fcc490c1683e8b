// The editor's reading of script text: the split at quoted data URLs into
// text and pictures, and the line ends it keeps to write the text back (both
// must give back exactly the text they were handed), and where a place of a
// line stands for its pictures (code, string or comment).
#include <QSet>

#include "data_url_text.h"
#include "fuzz_support.h"
#include "line_ends.h"
#include "script_literals.h"

using namespace vantor;

namespace {

void splitAndJoin(const QString& text, bool remembering)
{
    QSet<uint> undecodable;
    const QVector<ScriptPiece> pieces = splitScriptText(text, remembering ? &undecodable : nullptr);
    QString joined;
    for (const ScriptPiece& piece : pieces) {
        if (piece.kind == ScriptPiece::Text) {
            FUZZ_CHECK(!piece.text.isEmpty());
            joined += piece.text;
        } else {
            FUZZ_CHECK((piece.kind == ScriptPiece::Picture) != piece.picture.isNull());
            // The quote that opens the data URL is the last character so far.
            FUZZ_CHECK(joined.endsWith(QLatin1Char('"')));
            joined += kDataUrlPrefix + piece.text;
        }
    }
    FUZZ_CHECK(joined == text);
}

void lineEndsAndBack(const QString& text)
{
    QStringList ends;
    const QString normalised = normaliseLineEnds(text, &ends);
    FUZZ_CHECK(normalised.count(QLatin1Char('\n')) == ends.size());
    FUZZ_CHECK(!normalised.contains(QLatin1Char('\r'))
               && !normalised.contains(QChar::ParagraphSeparator));
    FUZZ_CHECK(firstLineEnd(text) == (ends.isEmpty() ? QStringLiteral("\n") : ends.first()));
    QString back;
    int end = 0;
    for (const QChar c : normalised) {
        if (c == QLatin1Char('\n'))
            back += ends.at(end++);
        else
            back += c;
    }
    FUZZ_CHECK(back == text);
}

// Where places of a line stand (code, string, comment): every place of the
// line, and places beyond its ends, which read as its end and its start.
void contextsOfLine(const QString& text, bool startsInComment)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    for (int position = 0; position <= line.size(); ++position)
        contextAt(line, position, startsInComment);
    FUZZ_CHECK(contextAt(line, line.size() + 7, startsInComment)
               == contextAt(line, line.size(), startsInComment));
    FUZZ_CHECK(contextAt(line, -3, startsInComment) == contextAt(line, 0, startsInComment));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavix::fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    // Mode bit 4: the rest is a picture file, quoted as a data URL in a line of script.
    const QString text = (mode & 4)
        ? QStringLiteral("a(\"%1%2\");\n")
              .arg(kDataUrlPrefix,
                   QString::fromLatin1(tavix::fuzz::withPngChecksums(in.rest()).toBase64()))
        : QString::fromUtf8(in.rest());
    if (mode & 8)
        contextsOfLine(text, mode & 16);
    else if (mode % 2 == 0)
        splitAndJoin(text, mode & 2);
    else
        lineEndsAndBack(text);
    return 0;
}
