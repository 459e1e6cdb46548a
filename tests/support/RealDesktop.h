#pragma once

#include "support/TempDir.h"

#include <QPoint>
#include <QString>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

// The real program on an X server of its own, driven with real input through xdotool.
namespace testing_support {

/// How long one step of the program may take: it runs under AddressSanitizer on a busy machine.
inline constexpr std::chrono::milliseconds kStepLimit{15000};
inline constexpr std::chrono::milliseconds kPoll{30};

/// Whether Xvfb, xdotool and xwininfo are there; without them the tests skip, saying kNoDesktopTools.
bool haveDesktopTools();
inline constexpr const char* kNoDesktopTools = "Xvfb, xdotool or xwininfo is missing (scripts/install-deps installs them)";

/// The built program.
std::string programPath();

/// The environment of this process with `changes` put in: "NAME=value" sets, "NAME" removes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes);

// A program started without a shell, the end signals at their default action. Killed and
// reaped at the end when it still runs.
class Process {
public:
    /// Standard output goes to `out` when given (-1 for /dev/null), standard error to `err`
    /// (-1 for /dev/null); `fd3` becomes the program's descriptor 3. It runs in `folder` when one
    /// is given, else in this process's.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out, int err,
            int fd3 = -1, const std::filesystem::path& folder = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    bool running() const { return m_pid > 0 && !m_status; }

    /// The wait status once it has ended, waiting up to `limit`; nothing while it runs.
    std::optional<int> wait(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

/// Reads what comes on `fd` until its end or `limit`; with `toNewline`, until a line has come.
std::string readAll(int fd, std::chrono::milliseconds limit, bool toNewline = false);

// An X server of its own on a free display, which it picks and names itself. Given an
// `authority` file, it accepts only the clients that hold one of that file's cookies.
class XServer {
public:
    explicit XServer(const std::filesystem::path& log, const std::filesystem::path& authority = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// ":N", or "" when the server did not start.
    const std::string& display() const { return m_display; }
    /// Ends the server, as a logout or a lost remote display does: its clients lose it.
    void stop();

private:
    std::optional<Process> m_server;
    std::string m_display;
};

// Real input and window look-ups on a display, through xdotool.
class Desktop {
public:
    explicit Desktop(std::string display);

    /// What xdotool prints; nothing when it fails (a window that has just gone, say).
    std::optional<std::string> xdotool(std::vector<std::string> args);
    /// Whether the window is a popup (a menu, a completion list): mapped past any window
    /// manager and untitled, it bears the program's name, as the program's own boxes may.
    bool isPopup(const std::string& window);
    /// What the tool `args` names prints on this display; nothing when it fails.
    std::optional<std::string> printed(const std::vector<std::string>& args);
    /// The windows shown now.
    std::set<std::string> windows();
    std::string nameOf(const std::string& window);
    /// Waits for a window not in `before`, of that name unless it is empty, that is a popup
    /// only when `popup` (a popup a dialog leaves for a moment is no box); "" after the limit.
    std::string newWindow(const std::set<std::string>& before, const std::string& name = {}, bool popup = false);
    /// Waits until the window is no longer shown; false after `limit`.
    bool gone(const std::string& window, std::chrono::milliseconds limit = kStepLimit);
    /// Waits until no popup (a menu, a completion list) is shown; false after `limit`.
    bool popupsGone(std::chrono::milliseconds limit = kStepLimit);
    /// A left click at `at` within the window; then the pointer rests in the screen's corner,
    /// outside every window, so that no tool tip opens a window of its own.
    void click(const std::string& window, QPoint at);
    /// Waits until `window` holds the keyboard focus; false once it is gone or after `limit`.
    /// Keys go where the focus is when they are sent: a program that has not yet taken it for a
    /// window it has just shown or clicked would lose them. There is no window manager to give
    /// the focus on a click; where the program's own request for it came too late for the X
    /// server, the focus is given as a window manager would.
    bool focusOn(const std::string& window, std::chrono::milliseconds limit = kStepLimit);
    /// Keys sent to `window` once it holds the focus; false when it never does.
    bool keysTo(const std::string& window, const std::vector<std::string>& names);
    bool typeTo(const std::string& window, const std::string& text);
    void keys(const std::string& window, const std::vector<std::string>& names);
    void type(const std::string& window, const std::string& text);

private:
    void act(const std::vector<std::string>& args);

    std::vector<std::string> m_env;
};

/// The windows shown, by name, for a failure's message.
std::string describe(Desktop& desktop);

// Where the program's own widgets are, from the same widgets made here: the menu bar lays out
// the same menus, and the grid fills the lower part of the window.
struct MainPlaces {
    QPoint fileMenu, grid;
};
MainPlaces mainWindowPlaces();

// The forms place their controls at fixed positions.
struct FormPlaces {
    QString title;
    QPoint siteName, update;
};
FormPlaces soundFormPlaces();

// The File menu's items, in their order.
enum class FileItem { OpenTxt, OpenDB };

// The real program on an X server of its own, its settings and output in a folder of the
// test's; a client of the session manager whose address is given, and of none otherwise.
// `environment` holds further changes to its environment ("NAME=value", or "NAME" to remove);
// `arguments` follow the program's name on its command line.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& sessionManager = {}, const std::vector<std::string>& environment = {},
                            const std::vector<std::string>& arguments = {});

    /// Whether the program runs and shows its window.
    bool started() const { return !mainWindow.empty(); }
    /// What the program wrote to its standard output and error.
    std::string output() const;
    /// What a failure shows: the windows, the program's output and the X server's.
    std::string said();
    /// Ends the display, as a logout or a lost remote display does.
    void stopDisplay() { m_server.stop(); }

    /// File > the item, and `path` taken by the file dialog.
    [[nodiscard]] bool pick(FileItem item, const std::string& path);
    /// The grid's row picked (its only one), and its form shown: the form's window.
    [[nodiscard]] std::string openTheNotice();
    /// A new site name typed into the open form and saved with Update and Yes; the form stays.
    [[nodiscard]] bool saveSiteName(const std::string& form, const std::string& name);
    /// File > OpenDB on `database`, its notice's form opened and a new site name saved in it:
    /// the form's window, "" on failure.
    [[nodiscard]] std::string saveInAForm(const std::string& database, const std::string& name);

private:
    bool fail(const std::string& what);

    TempDir m_home;  // the X server's log, the program's output and settings
    XServer m_server;

public:
    Desktop desktop;
    std::optional<Process> program;
    std::string mainWindow;

private:
    std::filesystem::path m_log;
    MainPlaces m_places = mainWindowPlaces();
    FormPlaces m_form = soundFormPlaces();
};

}  // namespace testing_support
