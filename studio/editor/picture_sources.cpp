#include "picture_sources.h"

#include <QDebug>
#include <exception>
#include <thread>

#include "data_url_text.h"

namespace vantor {

namespace {

// Smaller pictures take no time to encode.
constexpr qint64 kBackgroundPixels = 256 * 256;

// A detached thread: a future of std::async would make dropping the editor's
// pictures wait for the encoder.
std::shared_future<QString> encodeInBackground(const QImage& picture)
{
    std::promise<QString> promise;
    std::shared_future<QString> result = promise.get_future().share();
    std::thread([picture, promise = std::move(promise)]() mutable {
        try {
            promise.set_value(encodePicturePayload(picture));
        } catch (const std::exception& error) {
            qWarning() << "picture not encoded:" << error.what();
            promise.set_value(QString());
        }
    }).detach();
    return result;
}

}  // namespace

void PictureSources::remember(const QString& name, const QImage& picture, const QString& payload)
{
    sources_.insert(name, {picture.cacheKey(), payload, {}});
}

void PictureSources::prepare(const QString& name, const QImage& picture)
{
    if (picture.isNull() || qint64(picture.width()) * picture.height() < kBackgroundPixels)
        return;
    const auto known = sources_.constFind(name);
    if (known != sources_.constEnd() && known->cacheKey == picture.cacheKey())
        return;  // it came with its payload
    sources_.insert(name, {picture.cacheKey(), QString(), encodeInBackground(picture)});
}

QString PictureSources::payloadFor(const QString& name, const QImage& picture)
{
    if (picture.isNull())
        return QString();
    const auto found = sources_.find(name);
    // The cache key changes whenever the picture under the name is replaced or altered.
    if (found != sources_.end() && found->cacheKey == picture.cacheKey()) {
        if (found->encoding.valid()) {
            found->payload = found->encoding.get();
            found->encoding = {};
        }
        if (!found->payload.isEmpty())
            return found->payload;
    }
    const QString payload = encodePicturePayload(picture);
    if (!payload.isEmpty())
        remember(name, picture, payload);
    return payload;
}

}  // namespace vantor
