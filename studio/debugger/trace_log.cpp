#include "trace_log.h"

namespace vantor::trace {

Q_LOGGING_CATEGORY(statementCategory, "tavix.trace", QtWarningMsg)
Q_LOGGING_CATEGORY(variableCategory, "tavix.variables", QtWarningMsg)

const QLoggingCategory& statements()
{
    return statementCategory();
}

const QLoggingCategory& variables()
{
    return variableCategory();
}

}  // namespace vantor::trace
