// What was read in a run of text, kept by the run's exact pixels: screens
// change little between two looks, and a run read once is not read again. The
// same pixels give the same words, so a hit answers what a new reading would.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavix::ocrwords {

// A word or line as Tesseract gave it: its box in the enlarged picture,
// relative to the top left corner of its run's rectangle.
struct RunWord {
    QString text;
    QRect box;
    double confidence;
};

class RunCache {
public:
    explicit RunCache(std::size_t capacity) : capacity_(capacity) {}

    // The key of a run: a digest of its pixels and size, and what it was read
    // with (languages, level, scale).
    static std::string key(const QByteArray& pixelDigest, const QString& how);

    std::optional<std::vector<RunWord>> find(const std::string& key);
    // Keeps at most `capacity` runs, dropping the longest unused first.
    void store(const std::string& key, std::vector<RunWord> words);
    std::size_t size() const { return entries_.size(); }

private:
    using Order = std::list<std::string>;
    struct Entry {
        std::vector<RunWord> words;
        Order::iterator used;
    };
    std::size_t capacity_;
    Order order_;  // most recently used first
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tavix::ocrwords
