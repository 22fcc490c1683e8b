// The script object `utils`: digests, ciphers, Base64 and hex, random numbers,
// QR codes and zip archives.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>

#include "host_state.h"

namespace vantor {

class TX_utils : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue md5(QString strFileOrString);
    QJSValue encodeAes(QString src, QString key);
    QJSValue decodeAes(QString src, QString key);
    QJSValue encodeDes(QString src, QString key);
    QJSValue decodeDes(QString src, QString key);
    QJSValue encodeRc4(QString src, QString key);
    QJSValue decodeRc4(QString src, QString key);
    QJSValue encodeBase64(QString input);
    QJSValue decodeBase64(QString input);
    QJSValue hexToByte(QString szHex);
    // An array of byte values (or a string, taken as its UTF-8 bytes); at most
    // vLen of them.
    QJSValue byteToHex(QJSValue vByte, int vLen);
    QJSValue randomInt(int min, int max);
    QVariant createQRCode(QString text, int scale, TX_api* pLogoImage);
    QVariant createQRCode(QString text, int scale);
    QVariant createQRCode(QString text, int scale, QString SaveImagePath, QString LogoImagePath);
    QVariant createQRCode(QString text, int scale, QString SaveImagePath);
    QJSValue decodeQRCode(TX_api* pImage);
    QJSValue decodeQRCode(QString ImageFile);
    QJSValue zipFile(QString filePath, QString dest, QString password);
    QJSValue zipFile(QString filePath, QString dest);
    QJSValue zipDir(QString Dir, QString dest, QString password);
    QJSValue zipDir(QString Dir, QString dest);
    QJSValue unZip(QString zipFilePath, QString dest, QString password);
    QJSValue unZip(QString zipFilePath, QString dest);
    QJSValue unZipDir(QString Dir, QString dest, QString password);
    QJSValue unZipDir(QString Dir, QString dest);
    QJSValue versionInfo();
};

}  // namespace vantor
