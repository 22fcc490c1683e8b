/* The sqlrows family: statements with bound parameters on the sqlite family's
 * one connection, and the rows a query gives back. */
#ifndef TAVIX_SQLROWS_H
#define TAVIX_SQLROWS_H
#include "common.h"

TX_BEGIN_DECLS

/* Both calls open the connection on dbpath, run one statement and close it
 * again, as the sqlite family does. params is a UTF-8 JSON text: an array whose
 * items fill the statement's "?" placeholders in order, or an object whose keys
 * name its ":name" placeholders, with or without the colon. Items may be numbers (whole numbers are
 * bound as integers), texts, booleans (bound as 1 and 0) or null; a null pointer or "" binds
 * nothing. Values never become part of the SQL text. Nested arrays or objects, malformed JSON, a
 * placeholder count that does not match, a file that cannot be opened and an SQL error are
 * failures, each with a log line giving SQLite's message. */

/* The rows of the statement as a UTF-8 JSON array of objects keyed by column
 * name: integers and reals as numbers, texts as strings, NULL as null and blobs
 * as lower-case hexadecimal text; "[]" for a statement that gives no rows.
 * The text is owned by the engine, has no size limit and stays valid until the
 * next call of TX_sqlrows_query. Null on failure. */
TX_EXPORT const char* TX_sqlrows_query(const char* dbpath, const char* sql, const char* params);
/* Runs the statement; rows it gives are discarded. False on failure. */
TX_EXPORT bool TX_sqlrows_exec(const char* dbpath, const char* sql, const char* params);

TX_END_DECLS
#endif
