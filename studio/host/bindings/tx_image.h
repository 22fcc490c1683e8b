// The script object `image`: pictures held in script handles (TX_api*) and
// the engine's image operations on them.
//
// Every operation on a handle returns null when the handle holds no picture;
// otherwise the picture goes to the engine's working image first. Results:
// - written back into the given handle, which is returned (even when the engine
//   refused the operation): blur, clip, concat (two handles), cvtColor;
// - the engine's shared record when the operation succeeds, null when it fails:
//   gaussianBlur, grayscale, inRange, interval, resize, rotate, scale, and the
//   loaders fromBase64, fromBytes, load (which take no handle); concat (paths)
//   returns the shared record always;
// - a new handle owned by this object: copy, read.
#pragma once

#include <QList>
#include <QObject>
#include <QJSValue>
#include <QString>

#include "host_state.h"

namespace vantor {

class TX_image : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TX_image() override;

public slots:
    QVariant blur(TX_api* pTX_api, int x, int y, int type, int point);
    QVariant clip(TX_api* pTX_api, int x, int y, int w, int h);
    QVariant concat(TX_api* pTX_api_1, TX_api* pTX_api_2, int direction);
    QVariant concat(QString img1Path, QString img2Path, int direction, QString savePath,
                    QString format = QStringLiteral("PNG"), int quality = 100);
    QVariant copy(TX_api* pTX_api);
    QVariant cvtColor(TX_api* pTX_api, int code, int dstCn = 0);
    QJSValue detectsColor(TX_api* pTX_api, QString color, int x, int y, int threshold,
                          QString algorithm);
    QJSValue findColor(TX_api* pTX_api, QString color, int threshold = 16,
                       QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue findColorEquals(TX_api* pTX_api, QString color,
                             QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue findImage(TX_api* pTX_api_1, TX_api* pTX_api_2, float threshold = 0.9f,
                       QJSValue rectValue = QJSValue(QJSValue::NullValue), int level = 0);
    QVariant fromBase64(QString data);
    QVariant fromBytes(QJSValue bytes);
    QVariant gaussianBlur(TX_api* pTX_api, int x, int y, int sigmaX = 0, int sigmaY = 0,
                          int type = 0);
    QVariant grayscale(TX_api* pTX_api, int dstCn = 100);
    QVariant inRange(TX_api* pTX_api, int lowerBound, int upperBound);
    QVariant interval(TX_api* pTX_api, QString colorStr, int threshold);
    QVariant load(QString url);
    QJSValue pixel(TX_api* pTX_api, int x, int y);
    QVariant resize(TX_api* pTX_api, int x, int y, int interpolation = 1);
    QVariant rotate(TX_api* pTX_api, int x, int y, int degree);
    QVariant scale(TX_api* pTX_api, int x, int y, int interpolation = 1);
    QVariant read(QString path);
    QJSValue rect(int x, int y, QJSValue width, QJSValue height);
    QJSValue save(TX_api* pTX_api, QString savePath, QString format, int quality);
    QJSValue toBase64(TX_api* pTX_api, QString format = QStringLiteral("PNG"), int quality = -1);
    QJSValue toBytes(TX_api* pTX_api, QString format = QStringLiteral("PNG"), int quality = -1);

private:
    TX_api* newRecord();

    QList<TX_api*> records_;  // owned; handles to them stay valid for the object's life
};

}  // namespace vantor
