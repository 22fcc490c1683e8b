// The first start of vantor-run on a one-line script, from process start to
// its exit: wall time and the processor time of the process, next to a
// plain Qt program that starts an application object and exits (the floor,
// this program itself with --floor). With VANTOR_RUN_REFERENCE naming another
// vantor-run (an earlier build), it runs in the same loop and the ratio to
// it is reported too.
//   runner_start_bench           (vantor-run from the folder of this program)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Start {
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
};

// Runs `program` with `arguments`, its output to /dev/null.
Start startOnce(const QByteArray& program, const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Start start;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return start;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return start;
    start.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    start.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    start.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return start;
}

QByteArray scriptPath()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.js"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("log.info('started');\n");
    return QFile::encodeName(path);
}

struct Program {
    const char* name;
    QByteArray path;
    std::vector<QByteArray> arguments;
    std::vector<Start> starts;
};

// The three programs are started in turn, so that the machine's load falls
// on all of them alike.
void BM_RunnerFirstStart(benchmark::State& state)
{
    const QByteArray script = scriptPath();
    const QByteArray reference = qgetenv("VANTOR_RUN_REFERENCE");
    std::vector<Program> programs{
        {"floor", QFile::encodeName(QCoreApplication::applicationFilePath()), {"--floor"}, {}},
        {"vantor_run",
         QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/vantor-run")),
         {script},
         {}},
    };
    if (!reference.isEmpty())
        programs.push_back({"reference", reference, {script}, {}});
    for (auto _ : state) {
        for (Program& program : programs) {
            const Start start = startOnce(program.path, program.arguments);
            if (!start.ok) {
                state.SkipWithError("a program did not start or failed");
                return;
            }
            program.starts.push_back(start);
        }
    }
    const auto median = [](std::vector<Start> starts, double Start::*field) {
        std::sort(starts.begin(), starts.end(),
                  [field](const Start& a, const Start& b) { return a.*field < b.*field; });
        return starts[starts.size() / 2].*field;
    };
    for (const Program& program : programs) {
        state.counters[std::string(program.name) + "_ms"] = median(program.starts, &Start::wallMs);
        state.counters[std::string(program.name) + "_cpu_ms"] =
            median(program.starts, &Start::cpuMs);
    }
    const double runnerCpu = median(programs[1].starts, &Start::cpuMs);
    state.counters["cpu_of_floor"] = runnerCpu / median(programs[0].starts, &Start::cpuMs);
    if (programs.size() > 2) {
        state.counters["of_reference"] =
            median(programs[1].starts, &Start::wallMs) / median(programs[2].starts, &Start::wallMs);
        state.counters["cpu_of_reference"] = runnerCpu / median(programs[2].starts, &Start::cpuMs);
    }
}
BENCHMARK(BM_RunnerFirstStart)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) {
        QGuiApplication app(argc, argv);
        return 0;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
