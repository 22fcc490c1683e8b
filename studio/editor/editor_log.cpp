#include "editor_log.h"

namespace vantor {

Q_LOGGING_CATEGORY(completionLog, "tavix.completion", QtWarningMsg)
Q_LOGGING_CATEGORY(editorLog, "tavix.editor", QtWarningMsg)

}  // namespace vantor
