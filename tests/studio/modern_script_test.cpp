// Scripts in today's JavaScript: a table of constructs run by vantor-run and
// by studio runs, debugged and plain; the debugger on such code;
// fresh globals for every run; inputs that used to crash the script engine;
// stops of busy and paused runs.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "run_fixture.h"
#include "run_js.h"
#include "script_harness.h"
#include "tavix_mgr.h"

namespace vantor::test {
namespace {

struct Construct {
    const char* name;
    const char* script;  // logs its result with log.info
    const char* expected;
};

const Construct kConstructs[] = {
    {"LetAndConst", "let a = 1; { let a = 2; } const b = a + 1; log.info(a + ',' + b);", "1,2"},
    {"ArrowFunctions", "const add = (x, y) => x + y; log.info([1, 2].map(v => add(v, 10)).join());",
     "11,12"},
    {"TemplateLiterals", "const n = 3; log.info(`n=${n * 2}!`);", "n=6!"},
    {"Classes",
     "class A { constructor(v) { this.v = v; } twice() { return this.v * 2; } }\n"
     "class B extends A { twice() { return super.twice() + 1; } static make() { return new B(4); } "
     "}\n"
     "log.info(B.make().twice());",
     "9"},
    {"Destructuring",
     "const {x, y: [p, q]} = {x: 1, y: [2, 3]}; const [f, ...r] = [4, 5, 6];"
     "log.info([x, p, q, f, r.length].join());",
     "1,2,3,4,2"},
    {"DefaultParameters", "function f(a, b = 5) { return a + b; } log.info(f(1) + ',' + f(1, 1));",
     "6,2"},
    {"Spread", "const m = Math.max(...[3, 9, 2]); log.info([...'ab', m].join());", "a,b,9"},
    {"ForOf", "let s = 0; for (const v of [1, 2, 3]) s += v; log.info(s);", "6"},
    {"ArrayIncludes", "log.info([1, 2].includes(2) + ',' + [1].includes(3));", "true,false"},
    {"StartsWithAndPadStart", "log.info('hello'.startsWith('he') + ',' + '7'.padStart(3, '0'));",
     "true,007"},
    {"ObjectAssign", "log.info(JSON.stringify(Object.assign({a: 1}, {b: 2})));",
     "{\"a\":1,\"b\":2}"},
    {"ArrayFrom", "log.info(Array.from('abc').join('-') + Array.from({length: 2}, (v, i) => i));",
     "a-b-c0,1"},
    {"Map", "const m = new Map([['k', 1]]); m.set('j', 2); log.info(m.get('j') + ',' + m.size);",
     "2,2"},
    {"Set", "log.info(new Set([1, 1, 2]).size);", "2"},
    {"Promise", "Promise.resolve(1).then(v => log.info('then ' + v)); log.info('first');",
     "first|then 1"},
    {"NumberIsInteger", "log.info(Number.isInteger(5) + ',' + Number.isInteger(5.5));",
     "true,false"},
    {"MathTrunc", "log.info(Math.trunc(-4.7));", "-4"},
    {"Generators", "function* g() { yield 1; yield 2; } log.info([...g()].join());", "1,2"},
    {"GettersAndSetters",
     "const o = { v: 1, get d() { return this.v * 2; }, set d(x) { this.v = x; } }; o.d = 5;"
     "log.info(o.d);",
     "10"},
    {"ComputedKeys", "const k = 'dyn'; const o = {[k + 1]: 2}; log.info(o.dyn1);", "2"},
    {"Symbols", "const s = Symbol('t'); const o = {[s]: 3}; log.info(o[s] + ',' + typeof s);",
     "3,symbol"},
    {"JsonRoundTrip",
     "const t = JSON.parse(JSON.stringify({a: [1, {b: 'x'}]})); log.info(t.a[1].b);", "x"},
    {"RegExpUnicodeFlag", "log.info(/^.$/u.test('\\u{1F600}') + ',' + /^.$/.test('\\u{1F600}'));",
     "true,false"},
    {"RegExpStickyFlag",
     "const r = /a/y; r.lastIndex = 1; log.info(r.test('ba') + ',' + r.test('ba'));", "true,false"},
};

// The log lines of a run joined with "|".
QString logLines(const QStringList& events)
{
    QStringList lines;
    for (const QString& event : events) {
        if (event.startsWith(QLatin1String("log ")))
            lines << event.mid(4);
    }
    return lines.join(QLatin1Char('|'));
}

QString runWithVantorRun(const QString& text, int* exitCode)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("modern.js"));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    file.close();
    QProcess process;
    process.start(qEnvironmentVariable("VANTOR_RUN"), {file.fileName()});
    process.waitForFinished(60000);
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().replace('\n', '|');
}

using ModernScript = RunFixture;

// The studio's two starts: a debugged run's code has line hooks, a plain run's none.
using Start = void (RunControls::*)();
const Start kStarts[] = {&RunControls::debug, &RunControls::run};

TEST_F(ModernScript, ConstructsRunInVantorRunAndInADebuggedStudioRun)
{
    for (const Construct& c : kConstructs) {
        SCOPED_TRACE(c.name);
        int exitCode = -1;
        EXPECT_EQ(runWithVantorRun(QString::fromUtf8(c.script), &exitCode), c.expected);
        EXPECT_EQ(exitCode, 0);
        for (Start start : kStarts) {
            events.clear();
            useScript(QString::fromUtf8(c.script), {1000});
            (controls.*start)();
            ASSERT_TRUE(waitForEnd());
            EXPECT_EQ(logLines(events), c.expected) << events.join(" | ").toStdString();
        }
    }
}

// Where a pause happens inside modern code and what it shows.
const QString kModern = QStringLiteral(
    "const double = (v) => {\n"          // 1
    "  const twice = v * 2;\n"           // 2
    "  return twice;\n"                  // 3
    "};\n"                               // 4
    "class Counter {\n"                  // 5
    "  constructor() { this.n = 0; }\n"  // 6
    "  add(v) {\n"                       // 7
    "    this.n += v;\n"                 // 8
    "    return this.n;\n"               // 9
    "  }\n"                              // 10
    "}\n"                                // 11
    "const c = new Counter();\n"         // 12
    "for (const item of [1, 2]) {\n"     // 13
    "  c.add(double(item));\n"           // 14
    "}\n"                                // 15
    "function scoped(p) {\n"             // 16
    "  let outer = p + 1;\n"             // 17
    "  {\n"                              // 18
    "    let inner = outer * 10;\n"      // 19
    "    const fixed = 'k';\n"           // 20
    "    log.info(inner + fixed);\n"     // 21
    "  }\n"                              // 22
    "}\n"                                // 23
    "scoped(1);\n"                       // 24
    "log.info('total ' + c.n);\n");      // 25

TEST_F(ModernScript, BreakpointsInArrowFunctionsMethodsAndForOfBodiesStop)
{
    useScript(kModern, {2, 8, 14});
    controls.debug();
    for (const char* where : {"at 14", "at 2", "at 8", "at 14", "at 2", "at 8"}) {
        ASSERT_TRUE(waitForEvent(where)) << where << ": " << events.join(" | ").toStdString();
        events.clear();
        controls.debug();
    }
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(events.contains("log total 6")) << events.join(" | ").toStdString();
}

TEST_F(ModernScript, StepOverAnArrowCallAndStepOutOfAMethod)
{
    useScript(kModern, {14});
    controls.debug();
    ASSERT_TRUE(waitForEvent("at 14"));
    // Over the line that calls the arrow function and the method: the next
    // statement of the loop, its head, or its body again.
    events.clear();
    controls.stepOver();
    ASSERT_TRUE(waitForEvent("at "));
    EXPECT_FALSE(events.first().startsWith("at 2:")) << events.first().toStdString();
    EXPECT_FALSE(events.first().startsWith("at 8:")) << events.first().toStdString();
    // Into the method through the arrow function, then out of the method.
    controls.setBreakpoints({8});
    controls.debug();
    ASSERT_TRUE(waitForEvent("at 8"));
    controls.setBreakpoints({});
    events.clear();
    controls.stepOut();
    ASSERT_TRUE(waitForEvent("at "));
    // The caller's next line: the end of the for…of body, which takes the next item.
    EXPECT_TRUE(events.first().startsWith("at 15:")) << events.first().toStdString();
    controls.run();
    ASSERT_TRUE(waitForEnd());
}

TEST_F(ModernScript, ThePauseInsideABlockShowsItsLetAndConstAndTheFunctionsVariables)
{
    useScript(kModern, {21});
    controls.debug();
    ASSERT_TRUE(waitForEvent("at 21"));
    const QVariantMap view = lastView();
    EXPECT_EQ(view.value("inner"), "20");
    EXPECT_EQ(view.value("fixed"), "k");
    EXPECT_EQ(view.value("outer"), "2");
    EXPECT_EQ(view.value("p"), "1");
    EXPECT_FALSE(view.contains("cs"));
    controls.run();
    ASSERT_TRUE(waitForEnd());
}

TEST_F(ModernScript, TopLevelPausesShowLetConstAndContentsOfArraysAndObjects)
{
    useScript(
        "let list = [1, 'two', [3]];\nconst shape = {a: 1, b: 'x'};\nvar plain = 5;\n"
        "log.info('end');\n",
        {4});
    controls.debug();
    ASSERT_TRUE(waitForEvent("at 4"));
    const QVariantMap view = lastView();
    EXPECT_EQ(view.value("list"), "[1, \"two\", [3]]");
    EXPECT_EQ(view.value("shape"), "{a: 1, b: \"x\"}");
    EXPECT_EQ(view.value("plain"), "5");
    for (const char* kit : {"cs", "ocr", "log", "require", "$MODULES", "Math"})
        EXPECT_FALSE(view.contains(kit)) << kit;
    controls.run();
    ASSERT_TRUE(waitForEnd());
}

TEST_F(ModernScript, ASecondRunSeesNoneOfTheFirstsGlobalsOrModules)
{
    WorkFolder folder;
    folder.write("once.js",
                 "exports.loaded = (exports.loaded || 0) + 1;\nlog.info('module ran');\n");
    useScript(QStringLiteral("require.paths.push('%1');\nvar left = 1;\nlet alsoLeft = 2;\n"
                             "require('once.js');\n")
                  .arg(folder.path()));
    controls.run();
    ASSERT_TRUE(waitForEnd());
    events.clear();
    useScript(QStringLiteral("log.info([typeof left, typeof alsoLeft, Object.keys($MODULES).length,"
                             " require.paths.length].join());\nrequire.paths.push('%1');\n"
                             "require('once.js');\n")
                  .arg(folder.path()));
    controls.run();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(logLines(events), "undefined,undefined,0,1|module ran");
}

TEST_F(ModernScript, ArraysOfAHugeLengthGiveAnErrorNotACrash)
{
    const QString script = QStringLiteral(
        "var a = []; a.length = 4294967295;\n"
        "try { log.info(file.exists(a)); } catch (e) { log.info(e.name); }\n"  // no text: false
        "try { log.info('' + a); } catch (e) { log.info(e.name); }\n"
        "log.info(a.length);\n");
    int exitCode = -1;
    EXPECT_EQ(runWithVantorRun(script, &exitCode), "false|RangeError|4294967295");
    EXPECT_EQ(exitCode, 0);
    useScript(script, {4});
    controls.debug();
    ASSERT_TRUE(waitForEvent("at 4"));
    // The variable view shows it without walking its billions of holes.
    EXPECT_TRUE(lastView().value("a").toString().contains("4294967295"));
    controls.run();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(logLines(events), "false|RangeError|4294967295");
}

TEST_F(ModernScript, BusyAndPausedRunsEndWithin200MsOfTheStop)
{
    const char* const loops[] = {
        "while (true) {}\n",
        "function spin() { while (true) {} }\nspin();\n",
        "const spin = () => { for (;;) {} };\nspin();\n",
    };
    for (Start start : kStarts) {
        for (const char* loop : loops) {
            events.clear();
            useScript(QStringLiteral("log.info('looping');\n") + QLatin1String(loop));
            (controls.*start)();
            ASSERT_TRUE(waitForEvent("log looping")) << loop;
            QTest::qWait(50);
            QElapsedTimer stop;
            stop.start();
            controls.stop();
            ASSERT_TRUE(waitForEnd()) << loop;
            EXPECT_LT(stop.elapsed(), 200) << loop;
        }
    }
    useScript("var a = 1;\nvar b = 2;\n", {2});
    controls.debug();
    ASSERT_TRUE(waitForEvent("vars"));
    QElapsedTimer stop;
    stop.start();
    controls.stop();
    ASSERT_TRUE(waitForEnd());
    EXPECT_LT(stop.elapsed(), 200);
    // Every run's engine is gone with it: only the manager's own is left.
    EXPECT_EQ(TavixMgr::liveEngines(), 1);
}

}  // namespace
}  // namespace vantor::test
