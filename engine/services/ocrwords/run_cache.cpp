#include "run_cache.h"

namespace tavix::ocrwords {

std::string RunCache::key(const QByteArray& pixelDigest, const QString& how)
{
    return pixelDigest.toStdString() + '\0' + how.toStdString();
}

std::optional<std::vector<RunWord>> RunCache::find(const std::string& key)
{
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    order_.splice(order_.begin(), order_, found->second.used);
    return found->second.words;
}

void RunCache::store(const std::string& key, std::vector<RunWord> words)
{
    if (capacity_ == 0)
        return;
    const auto found = entries_.find(key);
    if (found != entries_.end()) {
        found->second.words = std::move(words);
        order_.splice(order_.begin(), order_, found->second.used);
        return;
    }
    while (entries_.size() >= capacity_) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
    order_.push_front(key);
    entries_.emplace(key, Entry{std::move(words), order_.begin()});
}

}  // namespace tavix::ocrwords
