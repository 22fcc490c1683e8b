#include "tx_utils.h"

#include <optional>

#include "refused_arguments.h"
#include "script_text.h"
#include "script_values.h"
#include "tavix.h"

namespace vantor {

using vantor::engineText;
using vantor::sharedRecord;

namespace {

using Cipher = const char* (*)(const char*, const char*);

QJSValue cipher(Cipher function, const QString& src, const QString& key)
{
    return engineText(function(src.toUtf8().constData(), key.toUtf8().constData()));
}

// The shared record's handle for a made symbol; none when nothing could be
// encoded, so that a script never takes an earlier picture for its QR code.
TX_api* madeSymbol(int made)
{
    return made ? sharedRecord() : nullptr;
}

}  // namespace

QJSValue TX_utils::md5(QString strFileOrString)
{
    if (refusesNul("utils.md5", {strFileOrString}))
        return QJSValue(QString());
    return engineText(TX_utils_md5(strFileOrString.toUtf8().constData()));
}

QJSValue TX_utils::encodeAes(QString src, QString key)
{
    return cipher(TX_utils_encodeAes, src, key);
}
QJSValue TX_utils::decodeAes(QString src, QString key)
{
    return cipher(TX_utils_decodeAes, src, key);
}
QJSValue TX_utils::encodeDes(QString src, QString key)
{
    return cipher(TX_utils_encodeDes, src, key);
}
QJSValue TX_utils::decodeDes(QString src, QString key)
{
    return cipher(TX_utils_decodeDes, src, key);
}
QJSValue TX_utils::encodeRc4(QString src, QString key)
{
    return cipher(TX_utils_encodeRc4, src, key);
}
QJSValue TX_utils::decodeRc4(QString src, QString key)
{
    return cipher(TX_utils_decodeRc4, src, key);
}

QJSValue TX_utils::encodeBase64(QString input)
{
    const QByteArray bytes = input.toUtf8();
    return engineText(TX_utils_encodeBase64(bytes.constData(), bytes.size()));
}

QJSValue TX_utils::decodeBase64(QString input)
{
    int length = 0;
    return engineText(TX_utils_decodeBase64(input.toUtf8().constData(), &length));
}

QJSValue TX_utils::hexToByte(QString szHex)
{
    int length = 0;
    const char* bytes = TX_utils_hexToByte(szHex.toUtf8().constData(), &length);
    if (!bytes || length <= 0)
        return QJSValue(QString());
    const QByteArray block(bytes, static_cast<int>(qstrnlen(bytes, static_cast<uint>(length))));
    return QJSValue(QString::fromUtf8(block));
}

QJSValue TX_utils::byteToHex(QJSValue vByte, int vLen)
{
    std::optional<QByteArray> bytes;
    if (vByte.isString())
        bytes = vByte.toString().toUtf8();
    else
        bytes = vantor::bytesOfElements(vByte);
    if (!bytes)
        return QJSValue(QString());
    const int count = vLen < bytes->size() ? vLen : bytes->size();
    return engineText(
        TX_utils_byteToHex(reinterpret_cast<const unsigned char*>(bytes->constData()), count));
}

QJSValue TX_utils::randomInt(int min, int max)
{
    return QJSValue(TX_utils_randomInt(min, max));
}

QVariant TX_utils::createQRCode(QString text, int scale, TX_api* pLogoImage)
{
    sharedRecord()->logoImage = pLogoImage ? pLogoImage->image : QImage();
    return imageHandle(madeSymbol(TX_utils_createQRCodeImage(text.toUtf8().constData(), scale)));
}

QVariant TX_utils::createQRCode(QString text, int scale)
{
    sharedRecord()->logoImage = QImage();
    return imageHandle(madeSymbol(TX_utils_createQRCodeImage(text.toUtf8().constData(), scale)));
}

QVariant TX_utils::createQRCode(QString text, int scale, QString SaveImagePath,
                                QString LogoImagePath)
{
    if (refusesNul("utils.createQRCode", {SaveImagePath, LogoImagePath}))
        return imageHandle(madeSymbol(false));
    return imageHandle(madeSymbol(TX_utils_createQRCode(text.toUtf8().constData(), scale,
                                                        SaveImagePath.toUtf8().constData(),
                                                        LogoImagePath.toUtf8().constData())));
}

QVariant TX_utils::createQRCode(QString text, int scale, QString SaveImagePath)
{
    return createQRCode(text, scale, SaveImagePath, QString());
}

QJSValue TX_utils::decodeQRCode(TX_api* pImage)
{
    if (!pImage)
        return QJSValue(QJSValue::NullValue);
    TX_api_setData(pImage);
    return engineText(TX_utils_decodeQRCodeImage());
}

QJSValue TX_utils::decodeQRCode(QString ImageFile)
{
    if (refusesNul("utils.decodeQRCode", {ImageFile}))
        return QJSValue(QString());
    return engineText(TX_utils_decodeQRCode(ImageFile.toUtf8().constData()));
}

QJSValue TX_utils::zipFile(QString filePath, QString dest, QString password)
{
    if (refusesNul("utils.zipFile", {filePath, dest}))
        return QJSValue(0);
    return QJSValue(TX_utils_zipFile(filePath.toUtf8().constData(), dest.toUtf8().constData(),
                                     password.toUtf8().constData())
                        ? 1
                        : 0);
}

QJSValue TX_utils::zipFile(QString filePath, QString dest)
{
    if (refusesNul("utils.zipFile", {filePath, dest}))
        return QJSValue(0);
    return QJSValue(
        TX_utils_zipFile(filePath.toUtf8().constData(), dest.toUtf8().constData(), nullptr) ? 1
                                                                                            : 0);
}

QJSValue TX_utils::zipDir(QString Dir, QString dest, QString password)
{
    if (refusesNul("utils.zipDir", {Dir, dest}))
        return QJSValue(0);
    return QJSValue(TX_utils_zipDir(Dir.toUtf8().constData(), dest.toUtf8().constData(),
                                    password.toUtf8().constData())
                        ? 1
                        : 0);
}

QJSValue TX_utils::zipDir(QString Dir, QString dest)
{
    if (refusesNul("utils.zipDir", {Dir, dest}))
        return QJSValue(0);
    return QJSValue(
        TX_utils_zipDir(Dir.toUtf8().constData(), dest.toUtf8().constData(), nullptr) ? 1 : 0);
}

QJSValue TX_utils::unZip(QString zipFilePath, QString dest, QString password)
{
    if (refusesNul("utils.unZip", {zipFilePath, dest}))
        return QJSValue(1);
    TX_utils_unZip(zipFilePath.toUtf8().constData(), dest.toUtf8().constData(),
                   password.toUtf8().constData());
    return QJSValue(1);
}

QJSValue TX_utils::unZip(QString zipFilePath, QString dest)
{
    if (refusesNul("utils.unZip", {zipFilePath, dest}))
        return QJSValue(1);
    TX_utils_unZip(zipFilePath.toUtf8().constData(), dest.toUtf8().constData(), nullptr);
    return QJSValue(1);
}

QJSValue TX_utils::unZipDir(QString Dir, QString dest, QString password)
{
    if (refusesNul("utils.unZipDir", {Dir, dest}))
        return QJSValue(1);
    TX_utils_unZipDir(Dir.toUtf8().constData(), dest.toUtf8().constData(),
                      password.toUtf8().constData());
    return QJSValue(1);
}

QJSValue TX_utils::unZipDir(QString Dir, QString dest)
{
    if (refusesNul("utils.unZipDir", {Dir, dest}))
        return QJSValue(1);
    TX_utils_unZipDir(Dir.toUtf8().constData(), dest.toUtf8().constData(), nullptr);
    return QJSValue(1);
}

QJSValue TX_utils::versionInfo()
{
    return engineText(TX_utils_versionInfo());
}

}  // namespace vantor
