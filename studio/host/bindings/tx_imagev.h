// The script object `imagev`: finds a template (a data-URL picture) on the
// live screen and clicks it. The `...Rect` names are the plain methods under
// the names the API catalogue inserts.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>

namespace vantor {

class TX_imagev : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    QJSValue mouseLeftClick(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftDoubleClick(QString imgdata,
                                  QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftDown(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftUp(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightClick(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightDoubleClick(QString imgdata,
                                   QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightDown(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightUp(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue findImage(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));

    QJSValue mouseLeftClickRect(QString imgdata,
                                QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftDoubleClickRect(QString imgdata,
                                      QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftDownRect(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseLeftUpRect(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightClickRect(QString imgdata,
                                 QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightDoubleClickRect(QString imgdata,
                                       QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightDownRect(QString imgdata,
                                QJSValue rectValue = QJSValue(QJSValue::NullValue));
    QJSValue mouseRightUpRect(QString imgdata, QJSValue rectValue = QJSValue(QJSValue::NullValue));
};

}  // namespace vantor
