// The editor's debug lines, off unless QT_LOGGING_RULES turns them on: the
// completer's names at start-up and its candidates on every keystroke
// ("tavix.completion.debug=true"), breakpoint clicks and accepted completions
// ("tavix.editor.debug=true"). They would otherwise fill the session log.
#pragma once

#include <QLoggingCategory>

namespace vantor {

Q_DECLARE_LOGGING_CATEGORY(completionLog)
Q_DECLARE_LOGGING_CATEGORY(editorLog)

}  // namespace vantor
