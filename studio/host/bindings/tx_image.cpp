#include "tx_image.h"

#include <QJSEngine>
#include <optional>

#include "refused_arguments.h"
#include "script_values.h"
#include "tavix.h"

namespace vantor {

using vantor::RectMeaning;
using vantor::sharedRecord;

namespace {

bool hasImage(const TX_api* handle)
{
    return handle && !handle->image.isNull();
}

// Copies the handle's picture into the engine's working image.
void prepare(const TX_api* handle)
{
    TX_api_setData(handle);
}

TX_api* sharedIf(bool ok)
{
    return ok ? sharedRecord() : nullptr;
}

// The sequence of every operation on one handle: null without a picture;
// otherwise the handle's picture goes to the engine and `operation` runs.

// Results written back into the given handle: it takes the engine's working
// image whether or not the operation succeeded, and is returned.
template <class Operation>
TX_api* intoHandle(TX_api* handle, Operation&& operation)
{
    if (!hasImage(handle))
        return nullptr;
    prepare(handle);
    operation();
    handle->image = sharedRecord()->image;
    return handle;
}

// Results that are the engine's shared record: returned when the operation
// succeeds, null when it fails; the given handle is not changed.
template <class Operation>
TX_api* sharedResult(TX_api* handle, Operation&& operation)
{
    if (!hasImage(handle))
        return nullptr;
    prepare(handle);
    return sharedIf(operation());
}

// The search area inside `image`: the rectangle's corners when they lie within
// it, the whole picture without a rectangle, nothing when they lie outside.
std::optional<vantor::Corners> searchArea(const QImage& image, const QJSValue& rectValue)
{
    const std::optional<vantor::Corners> given = vantor::readRect(rectValue, RectMeaning::Corners);
    if (!given)
        return vantor::Corners{0, 0, image.width(), image.height()};
    if (given->x1 > image.width() || given->y1 > image.height() || given->x2 > image.width()
        || given->y2 > image.height())
        return std::nullopt;
    return given;
}

QJSValue foundPoint(bool found, int x, int y)
{
    return found ? vantor::pointValue(x, y) : QJSValue(QJSValue::UndefinedValue);
}

// A colour search over the handle's picture inside the rectangle's area:
// undefined without a picture, for a rectangle outside it, or when not found.
template <class Search>
QJSValue colourSearch(TX_api* handle, const QJSValue& rectValue, Search&& search)
{
    if (!hasImage(handle))
        return QJSValue(QJSValue::UndefinedValue);
    const std::optional<vantor::Corners> area = searchArea(handle->image, rectValue);
    if (!area)
        return QJSValue(QJSValue::UndefinedValue);
    prepare(handle);
    int x = -1;
    int y = -1;
    const bool found = search(*area, &x, &y);
    return foundPoint(found, x, y);
}

}  // namespace

TX_image::~TX_image()
{
    for (TX_api* record : records_)
        delete record;  // frees its listed blocks, then its images
    records_.clear();
}

TX_api* TX_image::newRecord()
{
    auto* record = new TX_api;
    records_.append(record);
    return record;
}

QVariant TX_image::blur(TX_api* pTX_api, int x, int y, int type, int point)
{
    return imageHandle(intoHandle(pTX_api, [&] { TX_image_blur(x, y, type, point); }));
}

QVariant TX_image::clip(TX_api* pTX_api, int x, int y, int w, int h)
{
    return imageHandle(intoHandle(pTX_api, [&] { TX_image_clip(x, y, w, h); }));
}

QVariant TX_image::concat(TX_api* pTX_api_1, TX_api* pTX_api_2, int direction)
{
    if (!hasImage(pTX_api_2))
        return imageHandle(nullptr);
    const QImage second = pTX_api_2->image;  // before prepare: it may be the shared record
    return imageHandle(intoHandle(pTX_api_1, [&] {
        sharedRecord()->secondImage = second;
        TX_image_concat(direction);
    }));
}

QVariant TX_image::concat(QString img1Path, QString img2Path, int direction, QString savePath,
                          QString format, int quality)
{
    if (refusesNul("image.concat", {img1Path, img2Path, savePath}))
        return imageHandle(sharedRecord());
    TX_image_concatPath(img1Path.toUtf8().constData(), img2Path.toUtf8().constData(), direction,
                        savePath.toUtf8().constData(), format.toUtf8().constData(), quality);
    return imageHandle(sharedRecord());
}

QVariant TX_image::copy(TX_api* pTX_api)
{
    if (!hasImage(pTX_api))
        return imageHandle(nullptr);
    const QImage picture = pTX_api->image;  // the argument may be the shared record itself
    TX_api* record = newRecord();
    TX_image_free();
    record->image = picture;
    sharedRecord()->image = picture;
    return imageHandle(record);
}

QVariant TX_image::cvtColor(TX_api* pTX_api, int code, int dstCn)
{
    return imageHandle(intoHandle(pTX_api, [&] { TX_image_cvtColor(code, dstCn); }));
}

QJSValue TX_image::detectsColor(TX_api* pTX_api, QString color, int x, int y, int threshold,
                                QString algorithm)
{
    if (!hasImage(pTX_api))
        return QJSValue(QJSValue::UndefinedValue);
    prepare(pTX_api);
    const bool detected = TX_image_detectsColor(color.toUtf8().constData(), x, y, threshold,
                                                algorithm.toUtf8().constData());
    return foundPoint(detected, x, y);
}

QJSValue TX_image::findColor(TX_api* pTX_api, QString color, int threshold, QJSValue rectValue)
{
    return colourSearch(pTX_api, rectValue, [&](const vantor::Corners& a, int* x, int* y) {
        return TX_image_findColor(a.x1, a.y1, a.x2, a.y2, color.toUtf8().constData(), threshold, x, y);
    });
}

QJSValue TX_image::findColorEquals(TX_api* pTX_api, QString color, QJSValue rectValue)
{
    return colourSearch(pTX_api, rectValue, [&](const vantor::Corners& a, int* x, int* y) {
        return TX_image_findColorEquals(a.x1, a.y1, a.x2, a.y2, color.toUtf8().constData(), x, y);
    });
}

QJSValue TX_image::findImage(TX_api* pTX_api_1, TX_api* pTX_api_2, float threshold,
                             QJSValue rectValue, int level)
{
    if (!hasImage(pTX_api_1) || !hasImage(pTX_api_2))
        return QJSValue(QJSValue::UndefinedValue);
    const std::optional<vantor::Corners> area = searchArea(pTX_api_1->image, rectValue);
    if (!area)
        return QJSValue(QJSValue::UndefinedValue);
    const QImage templ = pTX_api_2->image;
    prepare(pTX_api_1);
    sharedRecord()->templateImage = templ;
    int x = -1;
    int y = -1;
    const bool found =
        TX_image_findImage(area->x1, area->y1, area->x2, area->y2, &x, &y, threshold, level);
    return foundPoint(found, x, y);
}

QVariant TX_image::fromBase64(QString data)
{
    return imageHandle(sharedIf(TX_image_fromBase64(data.toUtf8().constData())));
}

QVariant TX_image::fromBytes(QJSValue bytes)
{
    const std::optional<QByteArray> block = vantor::bytesOfElements(bytes);
    if (!block)
        return imageHandle(nullptr);
    return imageHandle(sharedIf(TX_image_fromBytes(block->constData(), block->size())));
}

QVariant TX_image::gaussianBlur(TX_api* pTX_api, int x, int y, int sigmaX, int sigmaY, int type)
{
    return imageHandle(
        sharedResult(pTX_api, [&] { return TX_image_gaussianBlur(x, y, sigmaX, sigmaY, type); }));
}

QVariant TX_image::grayscale(TX_api* pTX_api, int dstCn)
{
    return imageHandle(sharedResult(pTX_api, [&] { return TX_image_grayscale(dstCn); }));
}

QVariant TX_image::inRange(TX_api* pTX_api, int lowerBound, int upperBound)
{
    return imageHandle(
        sharedResult(pTX_api, [&] { return TX_image_inRange(lowerBound, upperBound); }));
}

QVariant TX_image::interval(TX_api* pTX_api, QString colorStr, int threshold)
{
    const QByteArray colour = colorStr.toUtf8();
    return imageHandle(
        sharedResult(pTX_api, [&] { return TX_image_interval(colour.constData(), threshold); }));
}

QVariant TX_image::load(QString url)
{
    if (refusesNul("image.load", {url}))
        return imageHandle(nullptr);
    return imageHandle(sharedIf(TX_image_load(url.toUtf8().constData())));
}

QJSValue TX_image::pixel(TX_api* pTX_api, int x, int y)
{
    if (!hasImage(pTX_api))
        return QJSValue(0);
    prepare(pTX_api);
    return QJSValue(static_cast<uint>(TX_image_pixel(x, y)));
}

QVariant TX_image::resize(TX_api* pTX_api, int x, int y, int interpolation)
{
    return imageHandle(sharedResult(pTX_api, [&] { return TX_image_resize(x, y, interpolation); }));
}

QVariant TX_image::rotate(TX_api* pTX_api, int x, int y, int degree)
{
    return imageHandle(sharedResult(pTX_api, [&] { return TX_image_rotate(x, y, degree); }));
}

QVariant TX_image::scale(TX_api* pTX_api, int x, int y, int interpolation)
{
    return imageHandle(sharedResult(pTX_api, [&] { return TX_image_scale(x, y, interpolation); }));
}

QVariant TX_image::read(QString path)
{
    TX_api* record = newRecord();
    if (refusesNul("image.read", {path}))
        return imageHandle(record);
    TX_image_free();
    const bool ok = TX_image_read(path.toUtf8().constData());
    record->image = ok ? sharedRecord()->image : QImage();
    return imageHandle(record);
}

QJSValue TX_image::rect(int x, int y, QJSValue width, QJSValue height)
{
    QJSEngine* engine = vantor::scriptEngine();
    if (!engine)
        return QJSValue();
    QJSValue topLeft = engine->newObject();
    topLeft.setProperty(QStringLiteral("x"), QJSValue(x));
    topLeft.setProperty(QStringLiteral("y"), QJSValue(y));
    QJSValue bottomRight = engine->newObject();
    bottomRight.setProperty(QStringLiteral("x"), width);
    bottomRight.setProperty(QStringLiteral("y"), height);
    QJSValue rectangle = engine->newObject();
    rectangle.setProperty(QStringLiteral("topLeft"), topLeft);
    rectangle.setProperty(QStringLiteral("bottomRight"), bottomRight);
    return rectangle;
}

QJSValue TX_image::save(TX_api* pTX_api, QString savePath, QString format, int quality)
{
    if (!hasImage(pTX_api) || refusesNul("image.save", {savePath}))
        return QJSValue(false);
    prepare(pTX_api);
    return QJSValue(
        TX_image_save(savePath.toUtf8().constData(), format.toUtf8().constData(), quality));
}

QJSValue TX_image::toBase64(TX_api* pTX_api, QString format, int quality)
{
    if (!hasImage(pTX_api))
        return QJSValue(false);
    prepare(pTX_api);
    // The block stays the engine's (listed in its shared record).
    const char* text = TX_image_toBase64(format.toUtf8().constData(), quality);
    if (!text)
        return QJSValue(false);
    return QJSValue(QString::fromLatin1(text));
}

QJSValue TX_image::toBytes(TX_api* pTX_api, QString format, int quality)
{
    if (!hasImage(pTX_api))
        return QJSValue(0);
    QJSEngine* engine = vantor::scriptEngine();
    if (!engine)
        return QJSValue(0);
    prepare(pTX_api);
    unsigned char* block = nullptr;
    int length = TX_image_toBytes(&block, format.toUtf8().constData(), quality);
    if (!block || length < 0)
        length = 0;
    // The block stays the engine's (listed in its shared record).
    const QByteArray bytes(reinterpret_cast<const char*>(block), length);
    QJSValue container = engine->newArray(static_cast<uint>(length));
    for (int i = 0; i < length; ++i)
        container.setProperty(static_cast<quint32>(i),
                              QJSValue(int(static_cast<signed char>(bytes[i]))));
    container.setProperty(QStringLiteral("length"), QJSValue(length));
    container.setProperty(QStringLiteral("size()"), QJSValue(length));
    return container;
}

}  // namespace vantor
