// Arguments the script bindings refuse before the engine sees them. Each check
// logs one line naming the call and the argument, and answers true when the
// call must not go on; the slot then returns its usual failure value.
#pragma once

#include <QString>
#include <initializer_list>

namespace vantor {

// A path, address, table or column name that holds a NUL character: the
// engine takes zero-terminated texts and would act on the part before it
// ("a.txt\0.png" would write a.txt).
bool refusesNul(const char* call, std::initializer_list<QString> names);

// An address that `app.openUrl` does not hand to the desktop: anything but
// http, https, file and mailto ("javascript:", a bare word, a program's own
// scheme), and NUL characters.
bool refusesAddress(const char* call, const QString& url);

// A path of a device, FIFO or socket, which a picture reader would wait on
// forever (/dev/zero, a FIFO without writer); and NUL characters.
bool refusesSpecialFile(const char* call, const QString& path);

}  // namespace vantor
