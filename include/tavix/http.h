/* The http family: web requests (HTTP and HTTPS, with the system's certificates). */
#ifndef TAVIX_HTTP_H
#define TAVIX_HTTP_H
#include "common.h"

TX_BEGIN_DECLS

/* Sends one request and waits for its answer, following up to 20 redirects
 * (never from https to http; a 303, or a 301/302 after a POST, goes on with a
 * GET without body; the answer's headers and body are the last response's; more
 * redirects give status 0 and an error). method: "GET", "POST", "PUT", "DELETE", ... (empty or
 * null: "GET"); url: an http or https address; body: the UTF-8 request body, null or "" for none.
 * options: a UTF-8 JSON object, null or "" for none, with "headers" (an object of header texts),
 * "timeoutMs" (default 30000, the whole transfer) and "saveTo" (a file path: a 2xx answer's body is
 * written there through a temporary file that replaces it only when complete, and the result's body
 * is ""). Returns a UTF-8 JSON object {"status", "headers", "body"}: the HTTP status, the answer's
 * headers keyed by lower-case name, the body as text (UTF-8, invalid bytes replaced; at most 64 MiB
 * unless saved). A request that gets no answer (bad address, refused connection, name not found,
 * TLS failure, time-out, stop, a file that cannot be written) has status 0 and an "error" text; the
 * call never fails otherwise. The text is owned by the engine, has no size limit and stays valid
 * until the next call of TX_http_request on the same thread. Null only when options is not a JSON
 * object (with a log line). The caller's thread must be able to run a Qt event loop (any thread
 * after TX_api_initialize). */
TX_EXPORT const char* TX_http_request(const char* method, const char* url, const char* body,
                                      const char* options);
/* Ends every request TX_http_request is waiting for, on any thread (each gives
 * status 0 and the error "stopped"); safe from any thread. Returns how many. */
TX_EXPORT int TX_http_stopAll(void);

TX_END_DECLS
#endif
