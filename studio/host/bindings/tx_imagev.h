// The script object `imagev`: finds a template (a data-URL picture) on the
// live screen and clicks it. The `...Rect` names are the plain methods under
// the names the API catalogue inserts.
#pragma once

#include <QObject>
#include <QScriptValue>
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
    QScriptValue mouseLeftClick(QString imgdata,
                                QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftDoubleClick(QString imgdata,
                                      QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftDown(QString imgdata,
                               QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftUp(QString imgdata,
                             QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightClick(QString imgdata,
                                 QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightDoubleClick(QString imgdata,
                                       QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightDown(QString imgdata,
                                QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightUp(QString imgdata,
                              QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue findImage(QString imgdata,
                           QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));

    QScriptValue mouseLeftClickRect(QString imgdata,
                                    QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftDoubleClickRect(QString imgdata,
                                          QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftDownRect(QString imgdata,
                                   QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseLeftUpRect(QString imgdata,
                                 QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightClickRect(QString imgdata,
                                     QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightDoubleClickRect(QString imgdata,
                                           QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightDownRect(QString imgdata,
                                    QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));
    QScriptValue mouseRightUpRect(QString imgdata,
                                  QScriptValue rectValue = QScriptValue(QScriptValue::NullValue));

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
