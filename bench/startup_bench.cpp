// How long lumivox takes from its start to the first painted window, and
// how much memory it holds then. Each run is a fresh process on the
// offscreen platform with LUMIVOX_BENCH_EXIT_AFTER_SHOW set: it prints its
// VmRSS after the first paint and quits. Timed from before the spawn to
// that line, so loading the libraries counts too. Beside the wall time, the
// main thread's time on a core up to then, which other work on the machine
// hardly changes. Run by hand, never as a test; the load beside the numbers
// tells whether the machine was idle:
//   build-bench/bench/startup_bench [RUNS] [-- LUMIVOX-ARGUMENTS...]

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double msecs = 0;
    double cpuMsecs = 0;
    long rssKb = 0;
};

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// One start; false (with the reason on stderr) when it printed no report.
bool startOnce(const std::vector<char*>& argv, Run& run)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's warnings too: shown only when a start fails.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(spawned));
        close(out[0]);
        return false;
    }

    // The report is the line "shown VmRSS:   41234 kB"; read up to it.
    std::string text;
    char buffer[256];
    bool shown = false;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find("shown") != std::string::npos && text.find('\n', text.find("shown")) != std::string::npos) {
            shown = true;
            break;
        }
    }
    run.msecs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Nanoseconds on a core of the main thread; read while it still waits
    // for its output to be taken.
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double onCpuNs = 0;
    schedstat >> onCpuNs;
    run.cpuMsecs = onCpuNs / 1e6;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
        std::fprintf(stderr, "no report from %s (exit status %d): %s\n", argv[0], status, text.c_str());
        return false;
    }
    const std::size_t at = text.find("VmRSS:");
    run.rssKb = at == std::string::npos ? 0 : std::atol(text.c_str() + at + 6);
    return true;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 20;
    std::vector<char*> child{const_cast<char*>(LUMIVOX_PATH)};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            child.insert(child.end(), argv + i + 1, argv + argc);
            break;
        }
        runs = std::max(1, std::atoi(argv[i]));
    }
    child.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LUMIVOX_BENCH_EXIT_AFTER_SHOW", "1", 1);

    const std::string loadBefore = loadAverage();
    std::vector<double> msecs, cpuMsecs;
    std::vector<long> rss;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!startOnce(child, run))
            return 1;
        msecs.push_back(run.msecs);
        cpuMsecs.push_back(run.cpuMsecs);
        rss.push_back(run.rssKb);
        std::printf("start %2d: %6.1f ms (on a core %6.1f ms), VmRSS %ld kB\n", i + 1, run.msecs, run.cpuMsecs,
                    run.rssKb);
    }
    std::printf("median of %d starts to the shown window: %.1f ms (fastest %.1f, slowest %.1f), "
                "main thread on a core %.1f ms, VmRSS %.1f MB\n",
                runs, median(msecs), *std::min_element(msecs.begin(), msecs.end()),
                *std::max_element(msecs.begin(), msecs.end()), median(cpuMsecs), median(rss) / 1024.0);
    std::printf("load average before: %s, after: %s (2 cores)\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
