#include "script_literals.h"

namespace vantor {

LineContext contextAt(const QString& line, int position, bool startsInComment)
{
    enum State { Code, String, BlockComment } state = startsInComment ? BlockComment : Code;
    QChar quote;
    const int end = qMin(position, line.size());
    for (int i = 0; i < end; ++i) {
        const QChar c = line.at(i);
        const QChar next = i + 1 < end ? line.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                state = String;
                quote = c;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                return LineContext::Comment;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                ++i;
            }
            break;
        case String:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                state = Code;
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                ++i;
            }
            break;
        }
    }
    switch (state) {
    case String: return LineContext::String;
    case BlockComment: return LineContext::Comment;
    default: return LineContext::Code;
    }
}

}  // namespace vantor
