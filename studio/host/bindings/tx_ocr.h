// The script object `ocr`: text recognition through the external OCR program.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>
#include <QVariant>

#include "host_state.h"

namespace vantor {

class TX_ocr : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue imgText(TX_api* pTX_api);
    QJSValue imgText(QString base64Data);
    QJSValue imgTextPath(QString path);
    // Recognised text with its place (tx_ocr_words.cpp).
    QVariant words(QString picture, QVariant options = QVariant());
    QVariant words(TX_api* image, QVariant options = QVariant());
    QVariant screenWords(QVariant rect = QVariant(), QVariant options = QVariant());
    QVariant findText(QString text, QVariant rect = QVariant(), QVariant options = QVariant());
    QVariant waitText(QString text, int timeoutMs = 10000, QVariant rect = QVariant());
};

}  // namespace vantor
