// The window family over the platform layer's desktop windows: descriptions
// as JSON texts, title matching and waits.
#pragma once

#include <QString>
#include <cstdint>

namespace tavix::window {

const char* list();
const char* active();
const char* find(const QString& text, int mode);
const char* waitFor(const QString& text, int mode, int timeoutMs);
int stopWaits();

bool activate(long long id);
bool move(long long id, int x, int y);
bool resize(long long id, int width, int height);
bool minimize(long long id);
bool maximize(long long id);
bool close(long long id);

}  // namespace tavix::window
