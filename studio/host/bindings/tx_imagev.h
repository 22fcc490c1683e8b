// The script object `imagev`: finds a template (a data-URL picture) on the
// live screen and clicks it. The `...Rect` names are the plain methods under
// the names the API catalogue inserts.
#pragma once

#include <QObject>
#include <QJSValue>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace vantor {

class TX_imagev : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // A left click on the centre of a text found on the screen (tx_imagev_text.cpp).
    bool clickText(QString text, QVariant rect = QVariant());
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

    // Matches with their scores, waits and screens (tx_imagev_matches.cpp).
    // `options`: threshold, rect, max, screen; a match is a map x, y, width,
    // height, score, or an invalid QVariant (undefined) when there is none.
    QVariant find(const QString& picture, const QVariantMap& options = QVariantMap());
    QVariantList findAll(const QString& picture, const QVariantMap& options = QVariantMap());
    QVariant waitFor(const QString& picture, int timeoutMs = 10000,
                     const QVariant& rect = QVariant());
    bool waitVanish(const QString& picture, int timeoutMs = 10000,
                    const QVariant& rect = QVariant());
    bool exists(const QString& picture, const QVariant& rect = QVariant());
};

}  // namespace vantor
