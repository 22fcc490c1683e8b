/* The program family: runs programs and waits for them, reading their output;
 * finds and ends running processes. */
#ifndef TAVIX_PROGRAM_H
#define TAVIX_PROGRAM_H
#include "common.h"

TX_BEGIN_DECLS

/* Runs program (a path, or a name looked up in PATH) without a shell and waits
 * for it. arguments: a UTF-8 JSON array of texts (numbers and booleans are
 * written as text), each passed as one argument as it is; null or "" for none.
 * options: a UTF-8 JSON object, null or "" for none, with "timeoutMs" (default
 * 60000; the program and what it started in its process group are killed then),
 * "cwd" (working folder), "input" (text written to standard input, which is
 * then closed; without it standard input is empty) and "env" (an object of
 * texts added to the caller's environment).
 * Returns a UTF-8 JSON object {"code", "stdout", "stderr", "timedOut"}: code is
 * the exit status, -1 when the program did not start, was killed at its
 * time-out or stopped by TX_program_stopAll, or ended by a signal; stdout and
 * stderr are the output decoded as UTF-8 (invalid bytes become U+FFFD, each
 * stream kept up to 64 MiB); a program that cannot start gives code -1 and the
 * reason in stderr. The text is owned by the engine, has no size limit and stays
 * valid until the next call of TX_program_run on the same thread. Null only
 * when arguments or options are not JSON of the kinds above (with a log line).
 * Calls on different threads may run at once. */
TX_EXPORT const char* TX_program_run(const char* program, const char* arguments,
                                     const char* options);
/* Kills every program TX_program_run is waiting for, on any thread, and what
 * programs that ended by themselves left running in their process group (on
 * Windows, their job), such as a server started with "&"; safe to call from any
 * thread at any time. Returns how many programs it killed. */
TX_EXPORT int TX_program_stopAll(void);
/* Lets go of what finished programs left running: a later TX_program_stopAll
 * does not end it (what a script that ran to its end started stays). Safe from
 * any thread. Returns how many process groups it let go. */
TX_EXPORT int TX_program_releaseAll(void);
/* Whether a process of this user's desktop session runs the executable name
 * (its file name; on Windows with or without ".exe", in any case). False for an
 * empty name or when the process table cannot be read. */
TX_EXPORT bool TX_program_isRunning(const char* name);
/* Ends process pid at once (SIGKILL, TerminateProcess). False, with a log line,
 * for pid <= 0, this process, a process that does not exist or one this user
 * may not end. */
TX_EXPORT bool TX_program_kill(int pid);

TX_END_DECLS
#endif
