#pragma once

// Measurements in processes of their own: a benchmark runs itself again (or another program)
// for each one, so that what one measurement allocates, caches or leaves behind never shapes
// the next, and each starts as the program does.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

struct ChildRun {
    bool ok = false;         // exited with 0
    double wallSeconds = 0;  // from its start to its end, as a whole process
    double peakMb = 0;       // its largest resident set
    std::string out;         // what it printed, unless sent to a file
};

/// Runs `argv` (argv[0] a path, else looked up on PATH) and waits for it; its standard output
/// goes to `outFile` when given, else is captured.
inline ChildRun runChild(const std::vector<std::string>& argv, const std::string& outFile = {})
{
    ChildRun run;
    int fds[2] = {-1, -1};
    if (outFile.empty() && pipe(fds) != 0)
        return run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = outFile.empty() ? fds[1] : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(127);
        if (fds[0] >= 0)
            close(fds[0]);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (fds[1] >= 0)
        close(fds[1]);
    if (fds[0] >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            run.out.append(buffer, std::size_t(n));
        close(fds[0]);
    }
    int status = 0;
    rusage usage{};
    const bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMb = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
    return run;
}

/// This program, to run again.
inline std::string self()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

/// What a measuring child prints and its parent reads: numbers on one line, "." as the mark.
inline std::string figures(std::initializer_list<double> values)
{
    std::string line;
    for (const double v : values) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        line += (line.empty() ? "" : " ") + std::string(text, end);
    }
    return line + "\n";
}

/// The numbers of a child's line; fewer than asked for when it printed no such line.
inline std::vector<double> readFigures(std::string_view line)
{
    std::vector<double> values;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n'))
            ++p;
        double v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p)
            break;
        values.push_back(v);
        p = next;
    }
    return values;
}

}  // namespace bench
