// The ocrwords family: recognised words as JSON texts, phrases found among
// them, and waits for a text on the screen.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

namespace tavix::ocrwords {

const char* words(const QString& base64Picture, const QByteArray& options);
const char* wordsImage(const QByteArray& options);
const char* screenWords(const QRect& area, const QByteArray& options);
const char* findText(const QString& text, const QRect& area, const QByteArray& options);
const char* waitText(const QString& text, int timeoutMs, const QRect& area,
                     const QByteArray& options);
int stopWaits();

// The smallest number of single-character edits that turn `a` into `b`.
int editDistance(const QString& a, const QString& b);

}  // namespace tavix::ocrwords
