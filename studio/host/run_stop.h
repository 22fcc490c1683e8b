// Work of a run that outlives a script statement and must end when the run is
// stopped: child programs app.run waits for, web requests of http, waits of
// windows.waitFor and ocr.waitText. Independent of the script
// engine: whoever stops a run calls stopRunWork() from any thread, as soon as the stop is asked
// for, since the run thread may be blocked in such work and meet no statement to abort at.
#pragma once

namespace vantor {

// Ends that work; writes a log line when there was any. Programs that app.run
// started and that left programs of theirs running (a server started with "&")
// end too: a stop ends everything the run started.
void stopRunWork();

// At the end of a run that was not stopped: what its programs left running
// stays, and a later stop of another run does not end it.
void releaseRunWork();

}  // namespace vantor
