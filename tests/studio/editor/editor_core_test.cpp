// The editor's widget-free parts: script text with data URLs, line ends, the
// payloads pictures keep, highlighting rules and completion names.
#include <QJsonArray>
#include <QAbstractTextDocumentLayout>
#include <QJSEngine>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "breakpoint_lines.h"
#include "completion_names.h"
#include "data_url_text.h"
#include "highlight_rules.h"
#include "inline_pictures.h"
#include "line_ends.h"
#include "picture_data.h"
#include "picture_sources.h"
#include "script_literals.h"
#include "tavix_mgr.h"

namespace vantor {
namespace {

using test::dataUrl;
using test::patternPicture;
using test::pngBytes;

QString joined(const QVector<ScriptPiece>& pieces)
{
    QString out;
    for (const ScriptPiece& piece : pieces)
        out += piece.kind == ScriptPiece::Text ? piece.text : kDataUrlPrefix + piece.text;
    return out;
}

int pictureCount(const QVector<ScriptPiece>& pieces)
{
    return std::count_if(pieces.begin(), pieces.end(),
                         [](const ScriptPiece& p) { return p.kind == ScriptPiece::Picture; });
}

TEST(ScriptPieces, SplitsAtQuotedDataUrlsAndJoinsBackToTheInput)
{
    const QString url = dataUrl(pngBytes(patternPicture(20, 10)));
    const QString notBase64 = QStringLiteral("data:image/png;base64,%%%###");
    const QString notPicture = dataUrl("plain text, no picture");
    QByteArray truncated = pngBytes(patternPicture(40, 30));
    truncated.truncate(truncated.size() / 3);
    const struct {
        const char* name;
        QString text;
        int pictures;
    } cases[] = {
        {"no picture", "cs.mouseMove(1, 2);\n", 0},
        {"one picture", "imagev.mouseLeftClick(\"" + url + "\");\n", 1},
        {"two on a line", "f(\"" + url + "\", \"" + url + "\") // two\n", 2},
        {"picture at start and end", "\"" + url + "\"\nx\n\"" + url + "\"", 2},
        {"marker without closing quote", "f(\"" + url + ");\n", 0},
        {"closing quote on a later line", "f(\"" + url + "\n\");", 1},
        {"payload not Base64", "f(\"" + notBase64 + "\")", 0},
        {"payload not a picture", "f(\"" + notPicture + "\")", 0},
        {"empty payload", "f(\"data:image/png;base64,\")", 0},
        {"truncated picture", "f(\"" + dataUrl(truncated) + "\")", -1},
        {"picture object inside a payload", "f(\"data:image/png;base64,\xef\xbf\xbc\")", 0},
        {"Chinese text", QStringLiteral("// 点击图片\nimagev.click(\"") + url + "\"); // 完成", 1},
        {"CRLF line ends", "a();\r\nb(\"" + url + "\");\r\n", 1},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<ScriptPiece> pieces = splitScriptText(c.text);
        EXPECT_EQ(joined(pieces), c.text);
        if (c.pictures >= 0) {
            EXPECT_EQ(pictureCount(pieces), c.pictures);
        }
        for (const ScriptPiece& piece : pieces) {
            if (piece.kind == ScriptPiece::Picture) {
                EXPECT_FALSE(piece.picture.isNull());
            }
        }
    }
}

TEST(ScriptPieces, PictureKeepsItsPayloadAndPixels)
{
    const QImage picture = patternPicture(32, 16);
    const QByteArray bytes = pngBytes(picture);
    const QVector<ScriptPiece> pieces = splitScriptText("x(\"" + dataUrl(bytes) + "\")");
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[1].text, QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(pieces[1].picture.convertToFormat(QImage::Format_ARGB32), picture);
    // Characters outside the alphabet are skipped, as line breaks in a payload.
    QString broken = QString::fromLatin1(bytes.toBase64());
    broken.insert(10, QStringLiteral("\r\n ")).insert(30, QStringLiteral("\n"));
    EXPECT_EQ(decodePicturePayload(broken).convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(ScriptPieces, EncodedPayloadDecodesToTheSamePixels)
{
    const QImage picture = patternPicture(50, 25);
    const QString payload = encodePicturePayload(picture);
    EXPECT_TRUE(payload.startsWith(QLatin1String("iVBOR")));
    EXPECT_EQ(decodePicturePayload(payload).convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_TRUE(encodePicturePayload(QImage()).isEmpty());
}

TEST(ScriptPieces, HugeUndecodableDataUrlStaysTextAndIsDecodedOnce)
{
    QString huge = QStringLiteral("v = \"data:image/png;base64,");
    huge += QString(10 * 1024 * 1024, QLatin1Char('A'));
    huge += QStringLiteral("\";\n");
    QSet<uint> undecodable;
    const QVector<ScriptPiece> pieces = splitScriptText(huge, &undecodable);
    EXPECT_EQ(joined(pieces), huge);
    EXPECT_EQ(pictureCount(pieces), 0);
    EXPECT_EQ(undecodable.size(), 1);
    EXPECT_EQ(joined(splitScriptText(huge, &undecodable)), huge);
}

TEST(LineEnds, NormalisesEveryKindAndReportsEachEnd)
{
    const struct {
        QString text;
        QString normalised;
        QStringList ends;
        QString first;
    } cases[] = {
        {"a\nb\n", "a\nb\n", {"\n", "\n"}, "\n"},
        {"a\r\nb\r\n", "a\nb\n", {"\r\n", "\r\n"}, "\r\n"},
        {"a\rb", "a\nb", {"\r"}, "\r"},
        {"a\r\nb\nc\r", "a\nb\nc\n", {"\r\n", "\n", "\r"}, "\r\n"},
        {"\r\r\n\n", "\n\n\n", {"\r", "\r\n", "\n"}, "\r"},
        {QString("a") + QChar(QChar::ParagraphSeparator) + "b",
         "a\nb",
         {QString(QChar::ParagraphSeparator)},
         QString(QChar::ParagraphSeparator)},
        {"no end", "no end", {}, "\n"},
        {"", "", {}, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList ends;
        EXPECT_EQ(normaliseLineEnds(c.text, &ends), c.normalised);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(firstLineEnd(c.text), c.first);
    }
}

TEST(PictureSourcesTest, OriginalPayloadUntilThePictureIsReplaced)
{
    const QImage picture = patternPicture(12, 12);
    const QString original = QStringLiteral("original-payload-bytes");
    PictureSources sources;
    sources.remember("p1", picture, original);
    EXPECT_EQ(sources.payloadFor("p1", picture), original);
    const QImage shallowCopy = picture;
    EXPECT_EQ(sources.payloadFor("p1", shallowCopy), original);

    QImage changed = picture;
    changed.setPixelColor(0, 0, Qt::green);
    const QString encoded = sources.payloadFor("p1", changed);
    EXPECT_NE(encoded, original);
    EXPECT_EQ(decodePicturePayload(encoded).pixelColor(0, 0), QColor(Qt::green));
    // Encoded once, then kept.
    EXPECT_EQ(sources.payloadFor("p1", changed), encoded);
    EXPECT_EQ(decodePicturePayload(sources.payloadFor("unknown", picture))
                  .convertToFormat(QImage::Format_ARGB32),
              picture);
    EXPECT_TRUE(sources.payloadFor("p1", QImage()).isEmpty());
}

// The colour each character ends up with after every span is applied in order.
QVector<int> colourMap(const QString& text, const QVector<HighlightSpan>& spans)
{
    QVector<int> colours(text.size(), -1);
    for (const HighlightSpan& span : spans)
        for (int i = span.start; i < span.start + span.length && i < text.size(); ++i)
            colours[i] = span.colour;
    return colours;
}

// Expected colours written as a picture of the line: one letter per character.
QVector<int> expectedMap(const char* letters)
{
    QVector<int> colours;
    for (const char* c = letters; *c; ++c) {
        switch (*c) {
        case 'r': colours.append(Qt::darkRed); break;
        case 'g': colours.append(Qt::darkGreen); break;
        case 'b': colours.append(Qt::blue); break;
        case 'm': colours.append(Qt::darkMagenta); break;
        case 'R': colours.append(Qt::red); break;
        default: colours.append(-1); break;
        }
    }
    return colours;
}

TEST(HighlightRulesTest, EachRuleFamilyColoursItsStretch)
{
    HighlightRules rules;
    const struct {
        const char* text;
        const char* colours;
    } cases[] = {
        {"cs.mouseMove(1, 2); // move", "rrrbbbbbbbbb........ggggggg"},
        {"var s = \"if so\";", "mmm.....gmmgggg."},
        {"a:b a: b", "rr......"},
        {"x = 'one' + 'two';", "....ggggggggggggg."},
        {"if (x) return null;", "mm.....mmmmmm......"},
        {"print(Infinity, NaN, infinity)", "bbbbb.mmmmmmmm..mmm..........."},
        {"interval intern int", "................mmm"},
        {"a.b.c()", "rrrrb.."},
        {"typeof x_1 === \"undefined\"", "mmmmmm.........gmmmmmmmmmg"},
        {"// if \"x\" cs.run()", "gggggggggggggggggg"},
        // A data URL outside quotes is no picture literal: it shows in red.
        {"x = data:image/png;base64,iVB=;", "....RRRRRRRRRRRRRRRRRRRRRRRRRR."},
        {"f(\"data:image/png;base64,iVB=\")", "b.gggggggggggggggggggggggggggg."},
        {"f('data:image/png;base64,iVB=')", "b.gggggggggggggggggggggggggggg."},
        {"// data:image/png;base64,iVB=", "ggggggggggggggggggggggggggggg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int state = -1;
        const QString text = QString::fromUtf8(c.text);
        QVector<int> expected = expectedMap(c.colours);
        EXPECT_EQ(colourMap(text, rules.spans(text, -1, &state)), expected);
        EXPECT_EQ(state, OutsideComment);
    }
    EXPECT_EQ(HighlightRules::keywords().size(), 66);
    EXPECT_FALSE(HighlightRules::keywords().contains("null"));
}

// The newer words: always (let, yield, async, await), or only where they are
// keywords (of, get, set, new.target, the arrow); template literals as
// strings with their substitutions as code.
TEST(HighlightRulesTest, NewerKeywordsAndTemplateLiterals)
{
    HighlightRules rules;
    const struct {
        const char* text;
        const char* colours;
    } cases[] = {
        {"let a = 1;", "mmm......."},
        {"for (const v of list) {}", "mmm..mmmmm...mm........."},
        {"var of = 1;", "mmm........"},
        {"class A extends B { static get x() {} }", "mmmmm...mmmmmmm.....mmmmmm.mmm.b......."},
        {"obj.get(1); set = 2;", "rrrrbbb............."},
        {"const f = (x) => x;", "mmmmm.........mm..."},
        {"if (new.target) yield v;", "mm..mmmmmmmmmm..mmmmm..."},
        {"s = `a ${b + 1} c`;", "....ggg........ggg."},
        {"t = `it is ${if} x`", "....ggggggg..mm.ggg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int state = -1;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(colourMap(text, rules.spans(text, -1, &state)), expectedMap(c.colours));
    }
}

TEST(HighlightRulesTest, BlockCommentRunsOverThreeBlocks)
{
    HighlightRules rules;
    const struct {
        const char* text;
        int previous;
        const char* colours;
        int state;
    } blocks[] = {
        {"x = 1; /* start", 0, ".......gggggggg", InsideComment},
        {"if still inside", InsideComment, "ggggggggggggggg", InsideComment},
        {"end */ var y;", InsideComment, "gggggg.mmm...", OutsideComment},
        {"/*/ b /**/ c /* d", 0, "ggg...gggg...gggg", InsideComment},
        {"a /*/ b", 0, "..ggg..", OutsideComment},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.text);
        int state = -1;
        const QString text = QString::fromUtf8(b.text);
        EXPECT_EQ(colourMap(text, rules.spans(text, b.previous, &state)), expectedMap(b.colours));
        EXPECT_EQ(state, b.state);
    }
}

// Breakpoints stay on their lines through edits; a deleted line takes its own.
TEST(BreakpointLinesTest, FollowTheirLinesThroughEdits)
{
    // Lines 1 to 10 read "line1" ... "line10"; line 7 is empty where asked.
    const auto script = [](bool emptySeven) {
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines << (emptySeven && i == 7 ? QString() : QStringLiteral("line%1").arg(i));
        return lines.join('\n') + '\n';
    };
    struct Where {
        int line;
        int column;  // -1: the end of the line
    };
    const struct {
        const char* name;
        bool emptySeven;
        Where from;
        Where to;
        const char* inserted;
        QVector<int> expected;
    } cases[] = {
        {"line feed at the start of line 1", false, {1, 0}, {1, 0}, "\n", {8, 4, 9}},
        {"line feed at the start of line 7", false, {7, 0}, {7, 0}, "\n", {8, 3, 9}},
        {"line feed at the end of line 7", false, {7, -1}, {7, -1}, "\n", {7, 3, 9}},
        {"line feed inside line 7", false, {7, 2}, {7, 2}, "\n", {7, 3, 9}},
        {"typing inside line 7", false, {7, 2}, {7, 2}, "abc", {7, 3, 8}},
        {"line 7 and its line end deleted", false, {7, 0}, {8, 0}, "", {3, 7}},
        {"line 7 deleted with the line end before it", false, {6, -1}, {7, -1}, "", {3, 7}},
        {"line 8 joined onto line 7", false, {7, -1}, {8, 0}, "", {7, 3}},
        {"line 8 joined onto the empty line 7", true, {7, -1}, {8, 0}, "", {3, 7}},
        {"lines 2 to 4 deleted", false, {2, 0}, {5, 0}, "", {4, 5}},
        {"from inside line 6 to inside line 8", false, {6, 2}, {8, 2}, "", {3}},
        {"from the start of line 7 to inside line 8", false, {7, 0}, {8, 2}, "", {3, 7}},
        {"two lines pasted at the top", false, {1, 0}, {1, 0}, "a\nb\n", {9, 5, 10}},
        {"line 7 replaced by two lines", false, {7, 0}, {7, -1}, "x\ny", {7, 3, 9}},
        {"everything replaced", false, {1, 0}, {11, 0}, "x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.documentLayout();  // changes are reported once there is a layout
        document.setPlainText(script(c.emptySeven));
        BreakpointLines breakpoints(&document);
        QObject::connect(&document, &QTextDocument::contentsChange,
                         [&](int at, int removed, int added) {
                             breakpoints.documentChanged(at, removed, added);
                         });
        for (int line : {7, 3, 8})
            ASSERT_TRUE(breakpoints.toggle(line));
        const auto position = [&](Where w) {
            const QTextBlock block = document.findBlockByNumber(w.line - 1);
            return block.position() + (w.column < 0 ? block.length() - 1 : w.column);
        };
        QTextCursor cursor(&document);
        cursor.setPosition(position(c.from));
        cursor.setPosition(position(c.to), QTextCursor::KeepAnchor);
        cursor.insertText(c.inserted);
        EXPECT_EQ(breakpoints.lines(), c.expected) << document.toPlainText().toStdString();
    }

    // Formats changed without the text leave the lines alone; toggling twice removes.
    QTextDocument document;
    document.documentLayout();
    document.setPlainText(script(false));
    BreakpointLines breakpoints(&document);
    QObject::connect(
        &document, &QTextDocument::contentsChange,
        [&](int at, int removed, int added) { breakpoints.documentChanged(at, removed, added); });
    breakpoints.toggle(5);
    breakpoints.toggle(2);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    EXPECT_EQ(breakpoints.lines(), (QVector<int>{5, 2}));
    EXPECT_FALSE(breakpoints.toggle(5));
    EXPECT_EQ(breakpoints.lines(), QVector<int>{2});
    breakpoints.clear();
    EXPECT_TRUE(breakpoints.lines().isEmpty());
}

// Whether a place of a line is in code, a string or a comment: pictures get
// their quotes in code, and are marked as faults there.
TEST(ScriptLiteralsTest, ContextOfAPlaceInALine)
{
    const struct {
        const char* line;  // | marks the place
        bool startsInComment;
        LineContext expected;
    } cases[] = {
        {"|", false, LineContext::Code},
        {"click(|)", false, LineContext::Code},
        {"click(\"|\")", false, LineContext::String},
        {"click('|')", false, LineContext::String},
        {"click(`|`)", false, LineContext::String},
        {"s = \"a\\\"|\"", false, LineContext::String},
        {"s = \"a\\\\\"|", false, LineContext::Code},
        {"s = \"it's |\"", false, LineContext::String},
        {"f(); // \"|", false, LineContext::Comment},
        {"/* \" */ f(|)", false, LineContext::Code},
        {"/* open |", false, LineContext::Comment},
        {"still in it |", true, LineContext::Comment},
        {"ends */ f(|)", true, LineContext::Code},
        {"a / b |", false, LineContext::Code},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.line);
        const int at = line.indexOf('|');
        line.remove(at, 1);
        EXPECT_EQ(int(contextAt(line, at, c.startsInComment)), int(c.expected)) << c.line;
    }
}

TEST(InlinePicturesTest, ShownSizeKeepsTheAspectWithin800By600AndTheEditor)
{
    const struct {
        QSize real;
        int editorWidth;
        QSize shown;
    } cases[] = {
        {{120, 300}, 700, {120, 300}}, {{800, 600}, 0, {800, 600}},
        {{2400, 1500}, 0, {800, 500}}, {{2400, 1500}, 1900, {800, 500}},
        {{1000, 100}, 500, {500, 50}}, {{300, 3000}, 700, {60, 600}},
        {{5000, 1}, 400, {400, 1}},    {{0, 0}, 700, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownPictureSize(c.real, c.editorWidth), c.shown)
            << c.real.width() << "x" << c.real.height() << " in " << c.editorWidth;
}

TEST(CompletionNamesTest, GlobalNamesAndHostObjectMethods)
{
    const CompletionNames names =
        CompletionNames::fromGlobalObject(TavixMgr::instance()->engine()->globalObject());
    for (const char* global : {"cs", "image", "imagev", "log", "sleep", "require", "Math"})
        EXPECT_TRUE(names.isGlobalName(global)) << global;
    EXPECT_EQ(names.scriptNames().size(), names.memberNames().size());

    const QStringList members = names.memberCandidates("cs", "");
    EXPECT_TRUE(members.contains("mouseMove"));
    EXPECT_TRUE(members.contains("mouseLeftClick"));
    EXPECT_EQ(members.count("mouseMove"), 1);
    for (const char* hidden : {"destroyed", "objectNameChanged", "deleteLater"})
        EXPECT_FALSE(members.contains(hidden)) << hidden;
    for (const QString& member : names.memberCandidates("cs", "mouse"))
        EXPECT_TRUE(member.contains("mouse"));
    EXPECT_FALSE(names.memberCandidates("cs", "mouseMove").contains("mouseMove"));
    EXPECT_TRUE(names.memberCandidates("nothing", "").isEmpty());

    const QStringList globals = names.globalCandidates("ima");
    EXPECT_TRUE(globals.contains("image"));
    EXPECT_TRUE(globals.contains("imagev"));
    EXPECT_FALSE(names.globalCandidates("image").contains("image"));
    EXPECT_TRUE(names.globalCandidates("zzqqx").isEmpty());
}

TEST(CompletionNamesTest, NamesStartingWithTheFragmentComeFirst)
{
    QJsonObject members;
    members.insert("cs", QJsonArray{"keyPress", "mouseMove", "Move", "remove", "mouseLeftClick"});
    const CompletionNames names(
        {"parseFloat", "alog", "log", "LOGGER", "GLOBAL", "logo", "lo", "x"}, members);
    const struct {
        const char* object;
        const char* fragment;
        QStringList expected;
    } cases[] = {
        {"", "lo", {"log", "logo", "LOGGER", "parseFloat", "alog", "GLOBAL"}},
        {"", "LO", {"LOGGER", "log", "logo", "lo", "GLOBAL", "parseFloat", "alog"}},
        {"", "zz", {}},
        {"cs", "mo", {"mouseMove", "mouseLeftClick", "Move", "remove"}},
        {"cs", "", {"keyPress", "mouseMove", "Move", "remove", "mouseLeftClick"}},
        {"cs", "Move", {"mouseMove", "remove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.fragment);
        const QStringList got = QString(c.object).isEmpty()
            ? names.globalCandidates(c.fragment)
            : names.memberCandidates(c.object, c.fragment);
        EXPECT_EQ(got, c.expected) << got.join(' ').toStdString();
    }
}

TEST(CompletionNamesTest, PrefixIsTheTextAfterTheLastSeparator)
{
    const struct {
        const char* text;
        const char* prefix;
    } cases[] = {{"x=im", "im"},
                 {"var a = cs.mo", "cs.mo"},
                 {"a;b", "b"},
                 {"line\n\tcs.", "cs."},
                 {"plain", "plain"},
                 {"ends with space ", ""},
                 {"", ""},
                 {"log.info(ima", "ima"},
                 {"f(a, cs.mo", "cs.mo"},
                 {"!x_1", "x_1"},
                 {"a[$b", "$b"}};
    for (const auto& c : cases)
        EXPECT_EQ(CompletionNames::completionPrefix(c.text), QString(c.prefix)) << c.text;
}

}  // namespace
}  // namespace vantor
