// Engine texts turned into script strings.
#pragma once

#include <QJSValue>
#include <QString>

namespace vantor {

// An engine result text (UTF-8, zero-terminated; null counts as empty).
inline QJSValue engineText(const char* text)
{
    return QJSValue(text ? QString::fromUtf8(text) : QString());
}

}  // namespace vantor
