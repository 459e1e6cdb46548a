/*
 * Installs a Qt message handler that holds messages while the toolkit starts and replays them once
 * started() runs. The state lives in one process-wide Holding, guarded by its mutex. The
 * constructor switches holding on, and the destructor falls back to started(). hold() either
 * passes a message on, stores it, or, on a fatal message, prints the program's own failure line
 * and ends the process.
 */
#include "app/window/ToolkitStart.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

namespace app {
namespace {

// A message held, with copies of what its context points to.
struct Held {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

struct Holding {
    std::mutex mutex;
    bool on = false;
    QtMessageHandler previous = nullptr;
    std::vector<PlatformChoice> platforms;
    std::vector<Held> held;
};

Holding& holding()
{
    static Holding h;
    return h;
}

// What the platform layer warned of ("could not connect to display :1"), on one line.
std::string platformWords(const std::vector<Held>& held)
{
    std::string words;
    for (const Held& h : held) {
        // Only warnings and critical messages of categories starting with "qt.qpa" are kept.
        // Trailing dots and spaces are cut, a text already contained in the result is skipped, and
        // the rest are joined by "; ".
        if ((h.type != QtWarningMsg && h.type != QtCriticalMsg) || !h.category.starts_with("qt.qpa"))
            continue;
        std::string text = h.text.simplified().toStdString();
        while (!text.empty() && (text.back() == '.' || text.back() == ' '))
            text.pop_back();
        if (!text.empty() && words.find(text) == std::string::npos)
            words += (words.empty() ? "" : "; ") + text;
    }
    return words;
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Holding& h = holding();
    std::unique_lock lock(h.mutex);
    if (!h.on) {
        lock.unlock();
        qt_message_output(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(toolkitFailureText(h.platforms, platformWords(h.held)).c_str(), stderr);
        std::fflush(nullptr);
        // _exit skips the handlers registered with atexit and the static destructors, and ends
        // with kNoDisplayStatus.
        _exit(kNoDisplayStatus);
    }
    h.held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                      context.category ? context.category : "", context.line, text});
}

}  // namespace

ToolkitStart::ToolkitStart(std::vector<PlatformChoice> platforms)
{
    Holding& h = holding();
    const std::lock_guard lock(h.mutex);
    h.platforms = std::move(platforms);
    h.held.clear();
    h.on = true;
    h.previous = qInstallMessageHandler(hold);
}

ToolkitStart::~ToolkitStart()
{
    started();
}

void ToolkitStart::started()
{
    Holding& h = holding();
    std::vector<Held> held;
    {
        const std::lock_guard lock(h.mutex);
        // A second call, such as the destructor's after started(), returns here.
        if (!h.on)
            return;
        h.on = false;
        qInstallMessageHandler(std::exchange(h.previous, nullptr));
        held = std::exchange(h.held, {});
    }
    // The messages are replayed outside the lock, because one logged during the replay may reach
    // hold, which locks the same non-recursive mutex.
    for (const Held& m : held) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

}  // namespace app
