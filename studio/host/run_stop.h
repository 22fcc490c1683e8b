// Work of a run that outlives a script statement and must end when the run is
// stopped: child programs app.run waits for, web requests of http, waits of
// windows.waitFor and ocr.waitText. Independent of the script
// engine: whoever stops a run calls stopRunWork() from any thread, as soon as the stop is asked
// for, since the run thread may be blocked in such work and meet no statement to abort at.
#pragma once

namespace vantor {

// Ends that work; writes a log line when there was any.
void stopRunWork();

}  // namespace vantor
