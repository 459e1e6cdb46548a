#include "app/window/CommandLine.h"
#include "app/window/OstrelStartup.h"
#include "app/window/ToolkitStart.h"
#include "database/DbConnection.h"
#include "platform/DisplayProbe.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The window whose database an exit that no event loop sees still closes: Qt ends the program
// with exit() when its display goes away.
app::OstrelStartup* s_window = nullptr;

void closeAtExit()
{
    if (s_window)
        s_window->closeDatabaseAtExit();
}

// The session manager's word that the session ends reaches the program as a quit while its
// window is still shown: it ends as at a signal, before any open form's code runs again.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(app::OstrelStartup& window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit || !m_window.isVisible())
            return false;
        m_window.endUnasked([] {
            std::fflush(nullptr);
            _exit(0);
        });
        return true;
    }

private:
    app::OstrelStartup& m_window;
};

}  // namespace

int main(int argc, char* argv[])
{
    // Read before the toolkit starts: --help, --version and a refused line need no display, and
    // the toolkit would abort without one, or with one it cannot reach.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    const app::CommandLine line = app::readCommandLine(std::vector<std::string>(argv, argv + argc), environment);
    switch (line.action) {
    case app::CommandLine::Action::Help:
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    case app::CommandLine::Action::Version:
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    case app::CommandLine::Action::Refuse:
        std::fputs(app::refusalText(line.error).c_str(), stderr);
        return app::kUsageStatus;
    case app::CommandLine::Action::NoDisplay:
        std::fputs(app::noDisplayText().c_str(), stderr);
        return app::kNoDisplayStatus;
    case app::CommandLine::Action::Run:
        break;
    }
    // The display the toolkit will reach is held until it has: a server left by its last client
    // resets.
    platform::DisplayProbe display;
    if (const std::string unreachable = app::unreachableText(
            line.platforms, [&display](const platform::Display& d) { return display.unreachable(d); });
        !unreachable.empty()) {
        std::fputs(unreachable.c_str(), stderr);
        return app::kNoDisplayStatus;
    }
    // The toolkit sees its own options alone: the file is the program's.
    std::vector<std::string> toolkitArguments = line.toolkitArguments;
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkitArguments)
        toolkitArgv.push_back(argument.data());
    int toolkitArgc = int(toolkitArgv.size());
    toolkitArgv.push_back(nullptr);
    app::ToolkitStart start(line.platforms);
    QApplication application(toolkitArgc, toolkitArgv.data());
    start.started();
    display.close();
    platform::QtPrompter prompter;
    app::OstrelStartup window(prompter, database::templatePath());
    prompter.setParent(&window);

    // A logout, a shutdown or kill leaves the database as Exit does, asking nothing; after a
    // signal the process ends at once, before any open form's code runs again. The request to
    // save that starts a logout only makes the database file hold every save: the logout may
    // be cancelled.
    platform::EndSignals endSignals(
        [&window](int signal) { window.endUnasked([signal] { platform::EndSignals::endBy(signal); }); });
    SessionEnd sessionEnd(window);
    application.installEventFilter(&sessionEnd);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& session) {
        if (!window.saveForSession())
            session.cancel();  // the session manager hears that the save failed
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &window, [&window] { window.leaveDatabaseUnasked(); });
    s_window = &window;
    std::atexit(closeAtExit);

    window.show();
    // From the event loop, as a menu item's click comes, once the window is up.
    if (line.opener != app::CommandLine::Opener::None)
        QTimer::singleShot(0, &window, [&window, &line] {
            if (line.opener == app::CommandLine::Opener::OpenDB)
                window.openDbFile(line.file);
            else
                window.openTxtFile(line.file);
        });
    const int status = application.exec();
    s_window = nullptr;
    return status;
}
