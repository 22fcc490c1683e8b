#include "run_stop.h"

#include <QtGlobal>

#include "tavix.h"

namespace vantor {

void stopRunWork()
{
    if (const int killed = TX_program_stopAll())
        qWarning("Run stopped: %d program(s) started by app.run killed", killed);
    if (const int ended = TX_http_stopAll())
        qWarning("Run stopped: %d web request(s) ended", ended);
    TX_window_stopWaits();
    TX_ocrwords_stopWaits();
}

void releaseRunWork()
{
    TX_program_releaseAll();
}

}  // namespace vantor
