// The data-URL payload each picture of a document came from. A picture read
// from script text is written back with its own payload as long as it is the
// same picture, so that opening and saving a script leaves its bytes alone;
// other pictures are encoded once and the result kept; big new pictures are
// encoded in the background as soon as they come in.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <future>

namespace vantor {

class PictureSources {
public:
    // The picture named name was read from payload.
    void remember(const QString& name, const QImage& picture, const QString& payload);
    // Starts encoding a new picture in the background, so that the first run
    // or save after it was pasted does not wait for the encoder.
    void prepare(const QString& name, const QImage& picture);
    // The payload to write for the picture now held under name.
    QString payloadFor(const QString& name, const QImage& picture);
    void clear() { sources_.clear(); }
    int size() const { return sources_.size(); }

private:
    struct Source {
        qint64 cacheKey;
        QString payload;
        std::shared_future<QString> encoding;  // valid while the payload is being made
    };
    QHash<QString, Source> sources_;
};

}  // namespace vantor
