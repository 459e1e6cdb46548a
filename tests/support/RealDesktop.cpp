/*
 * Starts the real program on an Xvfb server of the test's own and drives it with real input
 * through xdotool, reading window state back through xdotool and xwininfo. Process spawns every
 * child without a shell, with standard input from /dev/null and the end signals at their defaults.
 * XServer runs Xvfb as a Process and learns its display from descriptor 3, and Desktop runs each
 * tool as a short-lived Process on that display, polling its printout. RunningProgram builds the
 * folder, server, desktop and program in member order, then clicks at positions found by building
 * the same widgets in this process. Each step reports trouble as a non-fatal gtest failure that
 * carries the windows and both logs.
 */
#include "support/RealDesktop.h"

#include "app/window/OstrelStartup.h"
#include "forms/common/FormLoad.h"
#include "forms/common/NoticeForm.h"
#include "platform/Report.h"
#include "support/NoticeDb.h"
#include "support/ScriptedPrompter.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process's own environment, which environmentWith copies and filters.
extern char** environ;

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The Xvfb screen size; click parks the pointer at its last pixel, (1279, 1023).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

}  // namespace

bool haveDesktopTools()
{
    // Each macro is a path string, and an empty one makes this false.
    return *OSTREL_XVFB && *OSTREL_XDOTOOL && *OSTREL_XWININFO;
}

std::string programPath()
{
    return OSTREL_PROGRAM;
}

// Sets come first and in the order given; then every inherited entry whose name no change mentions
// is kept.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    // A bare name carries no '=' and so only filters below: it removes that variable.
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos)
            env.push_back(c);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An entry with no '=' yields the whole entry as its name.
        const std::string name = entry.substr(0, entry.find('='));
        // Matches the exact name or the name followed by '='. With changes {"DISPLAY=:5",
        // "SESSION_MANAGER"}, DISPLAY=:5 is added and both inherited variables are dropped, while
        // a change "PATHX=1" leaves PATH alone.
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const std::string& c) { return c == name || c.starts_with(name + "="); }))
            env.push_back(entry);
    }
    return env;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out, int err, int fd3,
                 const fs::path& folder)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child never reads the test's own standard input.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (const auto& [from, to] : {std::pair{out, STDOUT_FILENO}, std::pair{err, STDERR_FILENO}}) {
        // A descriptor of -1 sends that stream to /dev/null.
        if (from >= 0)
            posix_spawn_file_actions_adddup2(&files, from, to);
        else
            posix_spawn_file_actions_addopen(&files, to, "/dev/null", O_WRONLY, 0);
    }
    if (fd3 >= 0)
        posix_spawn_file_actions_adddup2(&files, fd3, 3);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no blocked signals and with SIGTERM, SIGHUP and SIGINT at their
    // default action, so a plain kill ends it whatever this process inherited.
    sigset_t none, ends;
    sigemptyset(&none);
    sigemptyset(&ends);
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&ends, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &ends);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> args, vars;
    // The pointers point into `argv` and `env`, which outlive the spawn call.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : env)
        vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    // posix_spawn does no PATH search, so args[0] must be a path. On failure the pid stays -1, so
    // running() is false and the destructor does nothing.
    if (posix_spawn(&m_pid, args[0], &files, &attr, args.data(), vars.data()) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
}

Process::~Process()
{
    // SIGKILL cannot be caught, and the wait reaps the child so no zombie is left.
    if (running()) {
        ::kill(m_pid, SIGKILL);
        wait(kStepLimit);
    }
}

// Polls waitpid without blocking every kPoll/3 (10 ms) until the child ends, the limit passes or
// waitpid fails for a reason other than EINTR.
std::optional<int> Process::wait(std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (running()) {
        int status = 0;
        const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
        // Once set, m_status makes running() false, so later calls return the same status at once.
        if (got == m_pid)
            m_status = status;
        else if (got < 0 && errno != EINTR)
            break;
        else if (Clock::now() >= until)
            break;
        else
            std::this_thread::sleep_for(kPoll / 3);
    }
    // Empty while the child still runs or when waitpid failed.
    return m_status;
}

// Each poll gets only the time still left, so the whole read keeps within `limit`.
std::string readAll(int fd, std::chrono::milliseconds limit, bool toNewline)
{
    std::string text;
    const auto until = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        // Stops on timeout or a poll error. A closed write end makes poll return and read give 0,
        // which ends the loop too.
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            break;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        // Stops at the first chunk that holds a newline; that chunk may carry bytes past it.
        if (toNewline && text.find('\n') != std::string::npos)
            break;
    }
    return text;
}

// -displayfd 3 makes Xvfb pick a free display and write its number and a newline to descriptor 3,
// the write end of this pipe.
XServer::XServer(const fs::path& log, const fs::path& authority)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Without -noreset, xdotool's short connections reset the server whenever it is the only
    // client, and a program connecting just then is turned away.
    std::vector<std::string> line{OSTREL_XVFB, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                  std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                  "-dpi", "96", "-noreset"};
    if (!authority.empty())
        line.insert(line.end(), {"-auth", authority.string()});
    // The server's output and error both go to the log, and the pipe's write end becomes its
    // descriptor 3.
    m_server.emplace(line, environmentWith({}), out, out, ends[1]);
    ::close(ends[1]);
    ::close(out);
    // The write end was closed above, so EOF comes here if the server dies before it names a
    // display.
    const std::string number = readAll(ends[0], kStepLimit, true);
    ::close(ends[0]);
    // "7\n" gives ":7". Without a full line the display stays "", which callers treat as a server
    // that did not start.
    if (!number.empty() && number.back() == '\n')
        m_display = ":" + number.substr(0, number.size() - 1);
}

XServer::~XServer()
{
    // Ended by SIGTERM, the server removes its lock file and socket.
    if (m_server && m_server->running()) {
        ::kill(m_server->pid(), SIGTERM);
        // The wait lets the server finish its cleanup before the next server picks a display.
        m_server->wait(kStepLimit);
    }
}

// Sends the signal without waiting. running() stays true until a wait reaps the child, so the
// destructor signals again and then reaps it.
void XServer::stop()
{
    if (m_server && m_server->running())
        ::kill(m_server->pid(), SIGTERM);
}

// Every tool run through this desktop sees DISPLAY set to this server.
Desktop::Desktop(std::string display) : m_env(environmentWith({"DISPLAY=" + std::move(display)})) {}

std::optional<std::string> Desktop::xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), OSTREL_XDOTOOL);
    return printed(args);
}

bool Desktop::isPopup(const std::string& window)
{
    // A failed xwininfo, for a window just gone, gives "" and so counts as no popup.
    const std::string info = printed({OSTREL_XWININFO, "-id", window}).value_or("");
    return info.find("Override Redirect State: yes") != std::string::npos;
}

// The tool's error goes to /dev/null. Its output is read before the wait, so a long printout
// cannot stall it on a full pipe.
std::optional<std::string> Desktop::printed(const std::vector<std::string>& args)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    // Closing the write end here lets the read see EOF once the tool exits.
    Process tool(args, m_env, ends[1], -1);
    ::close(ends[1]);
    std::string out = readAll(ends[0], kStepLimit);
    ::close(ends[0]);
    const std::optional<int> status = tool.wait(kStepLimit);
    // No status within the limit, a signal or a nonzero exit all give nothing.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return std::nullopt;
    return out;
}

std::set<std::string> Desktop::windows()
{
    // An empty name pattern matches every visible window. A failed search gives an empty set.
    std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", ""}).value_or(""));
    std::set<std::string> shown;
    for (std::string id; ids >> id;)
        shown.insert(id);
    return shown;
}

std::string Desktop::nameOf(const std::string& window)
{
    std::string name = xdotool({"getwindowname", window}).value_or("");
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Polls every kPoll for up to kStepLimit. Each candidate may cost two more tool runs, and ties go
// to the first id in string order.
std::string Desktop::newWindow(const std::set<std::string>& before, const std::string& name, bool popup)
{
    for (const auto until = Clock::now() + kStepLimit; Clock::now() < until; std::this_thread::sleep_for(kPoll))
        for (const std::string& w : windows())
            if (!before.count(w) && (name.empty() || nameOf(w) == name) && isPopup(w) == popup)
                return w;
    return {};
}

bool Desktop::gone(const std::string& window, std::chrono::milliseconds limit)
{
    for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(kPoll))
        if (!windows().count(window))
            return true;
    return false;
}

bool Desktop::popupsGone(std::chrono::milliseconds limit)
{
    for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(kPoll)) {
        const std::set<std::string> shown = windows();
        if (std::none_of(shown.begin(), shown.end(), [this](const std::string& w) { return isPopup(w); }))
            return true;
    }
    return false;
}

void Desktop::click(const std::string& window, QPoint at)
{
    // One xdotool run. The first move is relative to the window; the last is absolute, to the
    // screen's corner.
    act({"mousemove", "--window", window, std::to_string(at.x()), std::to_string(at.y()), "click", "1",
         "mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
}

bool Desktop::focusOn(const std::string& window, std::chrono::milliseconds limit)
{
    // For the first second the program gets the chance to take the focus itself. After that,
    // windowfocus is asked again each second.
    auto given = Clock::now() + 1s;
    for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(kPoll)) {
        std::string focus = xdotool({"getwindowfocus", "-f"}).value_or("");
        if (!focus.empty() && focus.back() == '\n')
            focus.pop_back();
        if (focus == window)
            return true;
        // Gives up at once when the window has closed.
        if (!windows().count(window))
            return false;
        if (Clock::now() >= given) {
            xdotool({"windowfocus", "--sync", window});
            given = Clock::now() + 1s;
        }
    }
    return false;
}

bool Desktop::keysTo(const std::string& window, const std::vector<std::string>& names)
{
    // 20 ms between keys.
    std::vector<std::string> args{"key", "--delay", "20"};
    args.insert(args.end(), names.begin(), names.end());
    // The optional converts to true only when xdotool exited with 0.
    return focusOn(window) && xdotool(args);
}

bool Desktop::typeTo(const std::string& window, const std::string& text)
{
    return focusOn(window) && xdotool({"type", "--delay", "5", text});
}

void Desktop::keys(const std::string& window, const std::vector<std::string>& names)
{
    // A non-fatal failure, so the test goes on with its next step.
    if (!keysTo(window, names))
        ADD_FAILURE() << "no keys sent to [" << nameOf(window) << "]: it never held the focus";
}

void Desktop::type(const std::string& window, const std::string& text)
{
    if (!typeTo(window, text))
        ADD_FAILURE() << "nothing typed into [" << nameOf(window) << "]: it never held the focus";
}

void Desktop::act(const std::vector<std::string>& args)
{
    // args[0] is the first xdotool command, such as "mousemove".
    if (!xdotool(args))
        ADD_FAILURE() << "xdotool " << args[0] << " failed";
}

std::string describe(Desktop& desktop)
{
    std::string text = "windows shown:";
    for (const std::string& w : desktop.windows())
        text += " [" + desktop.nameOf(w) + "]";
    return text;
}

MainPlaces mainWindowPlaces()
{
    // Builds a real main window in this process and waits for it to be exposed, so its menu bar
    // and size are laid out as in the program.
    ScriptedPrompter prompter;
    app::OstrelStartup window(prompter, templateDb());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenuBar* bar = window.menuBar();
    const QRect file = bar->actionGeometry(window.findChild<QMenu*>("mnuFile")->menuAction());
    // The File menu is the centre of its action mapped from the menu bar to window coordinates.
    // The grid is at half the width and seven eighths of the height, so an 800x600 window gives
    // (400, 525).
    return {bar->mapTo(&window, file.center()), {window.width() / 2, window.height() * 7 / 8}};
}

FormPlaces soundFormPlaces()
{
    const auto form = forms::loadNtcForm(forms::kSoundForm, app::Language::English);
    const auto centre = [&form](const char* name) {
        const QWidget* control = form->control(name);
        // The control's centre in the form's own coordinates, as click wants them.
        return control->mapTo(form.get(), control->rect().center());
    };
    return {form->windowTitle(), centre("Txt_4A_SiteName"), centre("Button_Next")};
}

// m_home is declared before m_server, so the log folder exists when Xvfb starts.
RunningProgram::RunningProgram(const std::string& sessionManager, const std::vector<std::string>& environment,
                               const std::vector<std::string>& arguments)
    : m_server(m_home.path() / "xvfb.log"), desktop(m_server.display()), m_log(m_home.path() / "program.log")
{
    // Without a display, program stays empty and mainWindow "", so started() is false.
    if (m_server.display().empty())
        return;
    const int out = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A bare SESSION_MANAGER removes the variable. The XDG folders keep the program's settings,
    // cache and data inside the test's folder.
    std::vector<std::string> changes{"DISPLAY=" + m_server.display(), "QT_QPA_PLATFORM=xcb",
                                     sessionManager.empty() ? "SESSION_MANAGER" : "SESSION_MANAGER=" + sessionManager,
                                     "ICEAUTHORITY=" + (m_home.path() / "iceauthority").string(),
                                     "XDG_CONFIG_HOME=" + (m_home.path() / "config").string(),
                                     "XDG_CACHE_HOME=" + (m_home.path() / "cache").string(),
                                     "XDG_DATA_HOME=" + (m_home.path() / "data").string()};
    changes.insert(changes.end(), environment.begin(), environment.end());
    std::vector<std::string> line{programPath()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    program.emplace(line, environmentWith(changes), out, out);
    ::close(out);
    // Waits up to kStepLimit for a window bearing the main caption. None leaves mainWindow "".
    if (program->pid() > 0)
        mainWindow = desktop.newWindow({}, app::kMainCaption);
}

std::string RunningProgram::output() const
{
    return readFile(m_log);
}

std::string RunningProgram::said()
{
    // Lists the windows first, taken at the moment of the failure, then the two logs.
    return describe(desktop) + "\nthe program said:\n" + output() + "\nthe X server said:\n" +
           readFile(m_home.path() / "xvfb.log");
}

bool RunningProgram::pick(FileItem item, const std::string& path)
{
    // The File menu's popup must be new against this set.
    std::set<std::string> shown = desktop.windows();
    desktop.click(mainWindow, m_places.fileMenu);  // which also gives the window the focus
    if (desktop.newWindow(shown, {}, true).empty())
        return fail("no File menu");
    shown = desktop.windows();
    // One Down per item's index plus one, then Return: OpenDB, index 1, sends Down, Down, Return.
    std::vector<std::string> keys(std::size_t(item) + 1, "Down");
    keys.push_back("Return");
    desktop.keys(mainWindow, keys);
    const std::string picker = desktop.newWindow(shown);
    if (picker.empty())
        return fail("no file dialog");
    // Each key waits for the dialog to hold the focus, which it takes back after its own box.
    // The completion list that opens under the name as it is typed may take a Return for
    // itself: Return again, and then the name typed anew, until the dialog takes it.
    for (int tries = 0; tries < 4 && desktop.windows().count(picker); ++tries) {
        const std::set<std::string> before = desktop.windows();
        if (tries % 2 == 0 && !(desktop.keysTo(picker, {"ctrl+a"}) && desktop.typeTo(picker, path)))
            continue;
        // A dialog gone within 1.5 s has taken the path.
        if (!desktop.keysTo(picker, {"Return"}) || desktop.gone(picker, 1500ms))
            continue;
        // Any window new since this try's Return, other than the dialog, is taken as its box and
        // dismissed with Return.
        for (const std::string& w : desktop.windows())  // the dialog's box for a name it cannot find
            if (!before.count(w) && w != picker && desktop.keysTo(w, {"Return"}))
                desktop.gone(w);
    }
    if (!desktop.gone(picker))
        return fail("the file dialog did not take " + path);
    // The completion list of the name may outlive the dialog for a moment, and would take the
    // next click for itself.
    return desktop.popupsGone() || fail("a popup stayed after the file dialog");
}

// The grid is clicked to get the focus, then Down and Return pick its row. The window is sought by
// the sound form's title.
std::string RunningProgram::openTheNotice()
{
    const std::set<std::string> shown = desktop.windows();
    desktop.click(mainWindow, m_places.grid);
    desktop.keys(mainWindow, {"Down", "Return"});
    const std::string form = desktop.newWindow(shown, m_form.title.toStdString());
    if (form.empty())
        fail("the form did not open");
    return form;
}

bool RunningProgram::saveSiteName(const std::string& form, const std::string& name)
{
    desktop.click(form, m_form.siteName);
    // Select-all first, so the typed name replaces the old one rather than joining it.
    desktop.keys(form, {"ctrl+a"});
    desktop.type(form, name);
    // Taken before Update, so both the question and the confirmation after it count as new
    // windows.
    const std::set<std::string> shown = desktop.windows();
    desktop.click(form, m_form.update);
    const std::string question = desktop.newWindow(shown, "Save Notice");
    if (question.empty())
        return fail("no question before the save");
    desktop.keys(question, {"Return"});
    if (!desktop.gone(question))
        return fail("the question stayed");
    const std::string saved = desktop.newWindow(shown, platform::kAppTitle);
    if (saved.empty())
        return fail("the save was not confirmed");
    desktop.keys(saved, {"Return"});
    // The form must still be shown after the confirmation closes.
    return (desktop.gone(saved) && desktop.windows().count(form)) || fail("the form did not stay");
}

std::string RunningProgram::saveInAForm(const std::string& database, const std::string& name)
{
    if (!pick(FileItem::OpenDB, database))
        return {};
    const std::string form = openTheNotice();
    // An empty string at the first step that fails; each failing step has already recorded its
    // failure.
    return !form.empty() && saveSiteName(form, name) ? form : std::string();
}

bool RunningProgram::fail(const std::string& what)
{
    // Always returns false, so callers can write `return fail(...)` or `ok || fail(...)`.
    ADD_FAILURE() << what << "; " << said();
    return false;
}

}  // namespace testing_support
