// Words and lines with their boxes through the Tesseract library, its models
// loaded once per process and language list and reused by every call.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace tavix::ocrwords {

struct Word {
    QString text;
    QRect box;          // in the picture's pixels
    double confidence;  // 0..1
    int line;           // the index of its line, in reading order
};

enum class Level { Word, Line };

// The text of `picture` in reading order (lines top to bottom, left to right
// within a line); nothing, with a log line, when the models for `languages`
// ("chi_sim+eng") cannot be loaded.
std::optional<std::vector<Word>> readWords(const QImage& picture, const QString& languages,
                                           Level level, double scale);

// How much a screen picture is enlarged before recognition by default.
constexpr double kDefaultScale = 2.0;

}  // namespace tavix::ocrwords
