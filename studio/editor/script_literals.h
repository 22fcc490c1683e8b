// Where a place in a line of script text stands: in code, in a string literal
// or in a comment. Pictures are only valid scripts inside string literals.
#pragma once

#include <QString>

namespace vantor {

enum class LineContext { Code, String, Comment };

// The context just before `position` of `line`; `startsInComment` when the
// line begins inside a block comment. Template literals are taken to end with
// their line.
LineContext contextAt(const QString& line, int position, bool startsInComment = false);

}  // namespace vantor
