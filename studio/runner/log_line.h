// One line of vantor-run's output as a log collector reads it: a JSON object
// with the time (UTC, milliseconds), the level and the text.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vantor {

QByteArray jsonLogLine(const QDateTime& time, const QString& level, const QString& text);

}  // namespace vantor
