/*
 * Provides the local date and time as text, a stopwatch, and a message display that waits for the
 * user. stopWatch turns the clock into hundredths of a second since local midnight and hands that
 * to stopWatchAt, which keeps the start and last readings in one shared StopWatch. showMessage
 * passes the heading and message through intoBuffer, prints them line by line, then blocks until a
 * newline or end of input on stdin.
 */
#include "core/Services.h"

#include "core/Fatal.h"
#include "core/FixedText.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace geo {
namespace {

constexpr std::size_t kMessageBuffer = 800;
constexpr std::int64_t kDay = 8640000;  // hundredths of a second

struct StopWatch {
    bool started = false;
    std::int64_t start = 0;
    std::int64_t last = 0;
};

StopWatch& watch()
{
    static StopWatch w;
    return w;
}

// A text taken into the message buffer: cut at 800 characters, blank from the first NUL on.
std::string intoBuffer(std::string_view text)
{
    std::string buffer(text.substr(0, kMessageBuffer));
    if (const auto nul = buffer.find('\0'); nul != std::string::npos)
        buffer.resize(nul);
    buffer.resize(kMessageBuffer, ' ');
    return buffer;
}

std::tm localTime(std::time_t when)
{
    std::tm t{};
#ifdef _WIN32
    // The reentrant variants fill t instead of a shared static buffer.
    localtime_s(&t, &when);
#else
    localtime_r(&when, &t);
#endif
    return t;
}

}  // namespace

void dateAndTime(std::string& date, std::string& time)
{
    const std::tm t = localTime(std::time(nullptr));
    char d[40], h[40];
    // Gives "dd/mm/yy": tm_mon counts from 0, and tm_year counts from 1900, so a tm_year of 124
    // prints "24".
    std::snprintf(d, sizeof d, "%02d/%02d/%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
    std::snprintf(h, sizeof h, "%02d.%02d.%02d", t.tm_hour, t.tm_min, t.tm_sec);
    date = d;
    time = h;
}

float stopWatchAt(std::int16_t mode, std::int64_t t)
{
    StopWatch& w = watch();
    std::int64_t result = 0;
    // The first call, or mode 0, starts the watch and returns 0. Mode 1 gives the time since the
    // start, mode 2 the time since the previous reading, and any other mode returns t itself.
    if (!w.started || mode == 0) {
        w.started = true;
        w.start = w.last = t;
    } else if (mode == 1) {
        result = t - w.start;
        w.last = t;
    } else if (mode == 2) {
        result = t - w.last;
        w.last = t;
    } else {
        result = t;
    }
    // Suppose the watch started at 23:58:30 (8631000) and reads 00:01:00 (6000). The difference is
    // -8625000, and adding a day gives 15000, which is 150.0 seconds.
    if (result < 0)
        result += kDay;  // the watch ran over midnight
    return float(double(result) * 0.01);
}

float stopWatch(std::int16_t mode)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    const std::tm t = localTime(seconds);
    // 10:00:05.437 gives (36000 + 5) * 100 + 437 / 10, which is 3600543.
    const std::int64_t hundredths = (std::int64_t(t.tm_hour) * 3600 + t.tm_min * 60 + t.tm_sec) * 100 +
                                    std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    return stopWatchAt(mode, hundredths);
}

void showMessage(std::string_view message, std::string_view heading)
{
    const std::string head = intoBuffer(heading);
    if (!isBlank(head))
        printLine(" " + std::string(trimRight(head)));
    std::string buffer = intoBuffer(message);
    while (!isBlank(buffer)) {
        const auto cr = buffer.find('\r');
        if (cr == std::string::npos) {
            printLine(" " + std::string(trimRight(buffer)));
            break;
        }
        // Each piece before a CR is printed untrimmed. The rest is padded back to 800 characters
        // so isBlank and find see a full buffer, and a blank remainder ends the loop.
        printLine(" " + buffer.substr(0, cr));
        buffer = buffer.substr(cr + 1);
        buffer.resize(kMessageBuffer, ' ');
    }
    printLine("  Press return ...");
    std::fflush(stdout);
    int c = 0;
    // Also returns when input is closed, so a process without a console does not wait.
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
}

}  // namespace geo
