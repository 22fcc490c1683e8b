#include "tx_ocr.h"

#include "refused_arguments.h"
#include "tavix.h"

namespace vantor {

namespace {

// Recognised text comes in the system's local 8-bit code page.
QJSValue localText(const char* text)
{
    return QJSValue(text ? QString::fromLocal8Bit(text) : QString());
}

}  // namespace

QJSValue TX_ocr::imgText(TX_api* pTX_api)
{
    if (!pTX_api || pTX_api->image.isNull())
        return QJSValue(QString());
    TX_api_setData(pTX_api);
    return localText(TX_ocr_imgTextImage());
}

QJSValue TX_ocr::imgText(QString base64Data)
{
    // A path given by mistake for the picture text: not waited on when it is a
    // device or FIFO.
    if (refusesSpecialFile("ocr.imgText", base64Data))
        return QJSValue(QString());
    return localText(TX_ocr_imgText(base64Data.toUtf8().constData()));
}

QJSValue TX_ocr::imgTextPath(QString path)
{
    if (refusesSpecialFile("ocr.imgTextPath", path))
        return QJSValue(QString());
    return localText(TX_ocr_imgTextPath(path.toUtf8().constData()));
}

}  // namespace vantor
