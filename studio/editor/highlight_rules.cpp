#include "highlight_rules.h"

#include <QRegularExpression>

namespace vantor {

namespace {

constexpr Qt::GlobalColor kNameBeforeSeparator = Qt::darkRed;
constexpr Qt::GlobalColor kQuotation = Qt::darkGreen;
constexpr Qt::GlobalColor kFunctionName = Qt::blue;
constexpr Qt::GlobalColor kKeyword = Qt::darkMagenta;
constexpr Qt::GlobalColor kComment = Qt::darkGreen;
// A data URL outside a string is no picture the script can use.
constexpr Qt::GlobalColor kBareDataUrl = Qt::red;

QRegExp pattern(const QString& text)
{
    return QRegExp(text, Qt::CaseSensitive, QRegExp::RegExp);
}

}  // namespace

const QStringList& HighlightRules::keywords()
{
    static const QStringList words = {
        "Infinity",  "NaN",        "abstract",  "boolean",     "break",        "byte",
        "async",     "await",      "let",       "yield",       "case",         "catch",
        "char",      "class",      "const",     "constructor", "continue",     "debugger",
        "default",   "delete",     "do",        "double",      "else",         "enum",
        "export",    "extends",    "false",     "final",       "finally",      "float",
        "for",       "function",   "goto",      "if",          "implements",   "import",
        "in",        "instanceof", "int",       "interface",   "long",         "native",
        "new",       "package",    "private",   "protected",   "public",       "return",
        "short",     "static",     "super",     "switch",      "synchronized", "this",
        "throw",     "throws",     "transient", "true",        "try",          "typeof",
        "undefined", "var",        "void",      "volatile",    "while",        "with"};
    return words;
}

HighlightRules::HighlightRules()
    : commentStart_(pattern(QStringLiteral("/\\*"))), commentEnd_(pattern(QStringLiteral("\\*/")))
{
    rules_ = {
        {pattern(QStringLiteral("\\b[A-Za-z]+:\\b")), kNameBeforeSeparator},
        {pattern(QStringLiteral("\\b[A-Za-z]+\\.\\b")), kNameBeforeSeparator},
        {pattern(QStringLiteral("\".*\"")), kQuotation},
        {pattern(QStringLiteral("'.*'")), kQuotation},
        {pattern(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()")), kFunctionName},
    };
    // The keyword rules "\bword\b", one per keyword: a keyword matches exactly
    // where a whole word equals it, and no two such matches overlap, so one
    // pass over the words gives what the 62 patterns give, in one colour.
    rules_.append({QRegExp(), kKeyword});
    keywordSet_ = QSet<QString>(keywords().begin(), keywords().end());
    rules_.append({pattern(QStringLiteral("\\bdata:image/[A-Za-z]+;base64,[A-Za-z0-9+/=]*")),
                   kBareDataUrl, true});
    rules_.append({pattern(QStringLiteral("//[^\n]*")), kComment});
}

namespace {

// A word character as the patterns' \\b sees it.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

}  // namespace

void HighlightRules::appendKeywordSpans(const QString& text, QVector<HighlightSpan>& out) const
{
    const int size = text.size();
    int i = 0;
    while (i < size) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < size && isWordChar(text.at(i)))
            ++i;
        const int length = i - start;
        // The longest keyword has 12 letters.
        if (length <= 12 && keywordSet_.contains(text.mid(start, length)))
            out.append({start, length, kKeyword});
    }
}

namespace {

// Words that are keywords only where they stand: `of` in a for head, `get`
// and `set` before a method name, `target` after `new.`; and the arrow of an
// arrow function. The group to colour is the first.
const QRegularExpression& contextualKeywords()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\bfor\\s*\\(\\s*(?:(?:var|let|const)\\s+)?[\\w$\\[\\]{},\\s]+?\\s(of)\\b"
                       "|(?:^|[{,;]|\\bstatic)\\s*\\b(get|set)\\s+[\\w$]+\\s*\\("
                       "|\\b(new\\.target)\\b"
                       "|(=>)"));
    return pattern;
}

void appendContextualSpans(const QString& text, QVector<HighlightSpan>& out)
{
    QRegularExpressionMatchIterator it = contextualKeywords().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
            if (match.capturedStart(group) >= 0)
                out.append({match.capturedStart(group), match.capturedLength(group), kKeyword});
        }
    }
}

// Template literals `...${code}...` on one line: the text parts as strings,
// the substitutions with their ${ } left to the code rules.
void appendTemplateSpans(const QString& text, QVector<HighlightSpan>& out)
{
    int i = text.indexOf(QLatin1Char('`'));
    while (i >= 0) {
        int partStart = i;
        int j = i + 1;
        bool closed = false;
        while (j < text.size()) {
            const QChar c = text.at(j);
            if (c == QLatin1Char('\\')) {
                j += 2;
            } else if (c == QLatin1Char('`')) {
                closed = true;
                ++j;
                break;
            } else if (c == QLatin1Char('$') && j + 1 < text.size()
                       && text.at(j + 1) == QLatin1Char('{')) {
                out.append({partStart, j - partStart, kQuotation});
                int depth = 0;
                for (j += 1; j < text.size(); ++j) {
                    if (text.at(j) == QLatin1Char('{'))
                        ++depth;
                    else if (text.at(j) == QLatin1Char('}') && --depth == 0)
                        break;
                }
                partStart = qMin(j + 1, text.size());  // the string goes on after the brace
            } else {
                ++j;
            }
        }
        j = qMin(j, text.size());
        out.append({partStart, j - partStart, kQuotation});
        i = closed ? text.indexOf(QLatin1Char('`'), j) : -1;
    }
}

}  // namespace

QVector<HighlightSpan> HighlightRules::spans(const QString& text, int previousState, int* state)
{
    QVector<HighlightSpan> out;
    for (Rule& rule : rules_) {
        if (rule.pattern.isEmpty()) {
            appendKeywordSpans(text, out);
            appendContextualSpans(text, out);
            appendTemplateSpans(text, out);
            continue;
        }
        int i = rule.pattern.indexIn(text);
        while (i >= 0) {
            const int length = rule.pattern.matchedLength();
            const QChar before = i > 0 ? text.at(i - 1) : QChar();
            const bool quoted = before == QLatin1Char('"') || before == QLatin1Char('\'')
                || before == QLatin1Char('`');
            if (!rule.bare || !quoted)
                out.append({i, length, rule.colour});
            i = rule.pattern.indexIn(text, i + length);
        }
    }

    *state = OutsideComment;
    int start = previousState == InsideComment ? 0 : commentStart_.indexIn(text);
    while (start >= 0) {
        // From the start marker itself, so "/*/" opens and closes a comment.
        const int end = commentEnd_.indexIn(text, start);
        int length;
        if (end < 0) {
            *state = InsideComment;
            length = text.size() - start;
        } else {
            length = end - start + commentEnd_.matchedLength();
        }
        if (length > 0)
            out.append({start, length, kComment});
        start = commentStart_.indexIn(text, start + length);
    }
    return out;
}

}  // namespace vantor
