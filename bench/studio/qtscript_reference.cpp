#include "qtscript_reference.h"

#include <QScriptEngine>
#include <QScriptEngineAgent>
#include <ctime>

namespace vantor::bench {

namespace {

// Counts the statements the engine reports: the old debugger's own cost left out.
class StatementCounter : public QScriptEngineAgent {
public:
    using QScriptEngineAgent::QScriptEngineAgent;
    void positionChange(qint64, int, int) override { ++statements; }
    qint64 statements = 0;
};

}  // namespace

double qtScriptLoopRate(const QString& loopText, int iterations, int evaluations, bool withAgent)
{
    QScriptEngine engine;
    StatementCounter counter(&engine);
    if (withAgent)
        engine.setAgent(&counter);
    const std::clock_t start = std::clock();
    for (int i = 0; i < evaluations; ++i)
        engine.evaluate(loopText, QStringLiteral("example.js"));
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    engine.setAgent(nullptr);
    return seconds > 0 ? double(iterations) * evaluations / seconds : 0;
}

}  // namespace vantor::bench
