// ocr.words, ocr.screenWords, ocr.findText and ocr.waitText: recognised text
// with its place, through the engine's Tesseract library family.
#include "json_values.h"
#include "screen_area.h"
#include "tavix.h"
#include "tavix/record.hpp"
#include "tx_ocr.h"

namespace vantor {

namespace {

// The options' JSON, or nothing (logged) when they are no object.
std::optional<QByteArray> optionsJson(const QVariant& argument, const char* call)
{
    const QVariant options = plainArgument(argument);
    QByteArray json;
    if (options.isValid() && !options.isNull() && options.type() != QVariant::Map) {
        qWarning("%s: options must be an object", call);
        return std::nullopt;
    }
    if (!jsonArgument(options, call, &json))
        return std::nullopt;
    return json;
}

}  // namespace

QVariant TX_ocr::words(QString picture, QVariant options)
{
    const auto json = optionsJson(options, "ocr.words");
    if (!json)
        return {};
    return jsonAnswer(TX_ocrwords_words(picture.toUtf8().constData(), json->constData()));
}

QVariant TX_ocr::words(TX_api* image, QVariant options)
{
    const auto json = optionsJson(options, "ocr.words");
    if (!json || !image || image->image.isNull())
        return {};
    TX_api_setData(image);
    return jsonAnswer(TX_ocrwords_wordsImage(json->constData()));
}

QVariant TX_ocr::screenWords(QVariant rect, QVariant options)
{
    const auto area = screenArea(rect, "ocr.screenWords");
    const auto json = optionsJson(options, "ocr.screenWords");
    if (!area || !json)
        return {};
    return jsonAnswer(TX_ocrwords_screenWords(area->x(), area->y(), area->width(), area->height(),
                                              json->constData()));
}

QVariant TX_ocr::findText(QString text, QVariant rect, QVariant options)
{
    const auto area = screenArea(rect, "ocr.findText");
    const auto json = optionsJson(options, "ocr.findText");
    if (!area || !json)
        return {};
    return jsonAnswer(TX_ocrwords_findText(text.toUtf8().constData(), area->x(), area->y(),
                                           area->width(), area->height(), json->constData()));
}

QVariant TX_ocr::waitText(QString text, int timeoutMs, QVariant rect)
{
    const auto area = screenArea(rect, "ocr.waitText");
    if (!area)
        return {};
    return jsonAnswer(TX_ocrwords_waitText(text.toUtf8().constData(), timeoutMs, area->x(),
                                           area->y(), area->width(), area->height(), nullptr));
}

}  // namespace vantor
