// The script object `ocr`: text recognition through the external OCR program.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>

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
};

}  // namespace vantor
