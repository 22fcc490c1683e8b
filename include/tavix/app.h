/* The app family: open files, programs and URLs with the desktop's default handlers. */
#ifndef TAVIX_APP_H
#define TAVIX_APP_H
#include "common.h"

TX_BEGIN_DECLS

/* Starts the program at `path` when it is an executable file, and opens any
 * other file or folder with the desktop's default handler. What it starts runs
 * apart from the caller: it outlives it and gets none of its standard input,
 * output or error. False, with a log line, when the file does not exist or the
 * handler reports a failure (a handler still busy after about two seconds is
 * taken as opening it). */
TX_EXPORT bool TX_app_launchApp(const char* path);
/* Opens a URL with the desktop's default handler, as TX_app_launchApp does.
 * False when it is no valid URL or the handler reports a failure. A text
 * without a scheme is passed on as it parsed. */
TX_EXPORT bool TX_app_openUrl(const char* url);

TX_END_DECLS
#endif
