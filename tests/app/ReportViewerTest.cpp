// The desktop's text viewer fails on an import's report: at once, by a crash, or later while
// another dialog is up. The real window and its real prompter run an import of a file whose second
// notice repeats the first, chosen in the real file dialog, the duplicate stored with Return, and
// a stand-in xdg-open on the PATH that fails as one does on a desktop where nothing opens ".txt"
// files. Where the report is comes in a box over whatever is up then, and nothing else changes.
#include "app/window/OstrelStartup.h"
#include "platform/qt/QtPrompter.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr int kStepMs = 20000;  // how long one step may take under the sanitizers on a busy machine

// Steps run from whatever event loop runs, modal or not: each waits until its window is up, then
// acts on it with real input events.
class Script {
public:
    using Find = std::function<QWidget*()>;
    using Act = std::function<void(QWidget&)>;

    Script()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    void then(std::string what, Find find, Act act) { m_steps.push_back({std::move(what), find, act}); }
    bool done() const { return m_next == m_steps.size(); }
    /// The step waited for; "" when all were taken.
    std::string waiting() const { return done() ? std::string() : m_steps[m_next].what; }

private:
    struct Step {
        std::string what;
        Find find;
        Act act;
    };
    void poll()
    {
        if (done() || m_acting)
            return;

        QWidget* w = m_steps[m_next].find();
        if (!w || !w->isVisible())
            return;
        m_acting = true;
        const Act act = m_steps[m_next++].act;
        act(*w);  // may run a loop of its own, in which later steps run
        m_acting = false;
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_acting = false;
};

// The modal dialog up now, of that type.
template <class T>
QWidget* modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// The message box up now showing `text`.
Script::Find boxSaying(const std::string& text)
{
    return [text] () -> QWidget* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->text().toStdString() == text ? box : nullptr;
    };
}

// Types the path into the file dialog's name box and presses Return.
void choose(QWidget& dialog, const std::string& path)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    // The whole path in one key event, as an input method gives it: typed a character at a time,
    // the dialog would go into each folder as its "/" comes.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString::fromStdString(path), Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
}

// File > the item, clicked with the mouse.
void clickFileItem(app::OstrelStartup& window, const char* item)
{
    QMenuBar* bar = window.menuBar();
    auto* file = window.findChild<QMenu*>("mnuFile");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, kStepMs));
    QAction* action = window.findChild<QAction*>(item);
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
}

// The PATH holds a stand-in xdg-open while this lives.
class ViewerOnPath {
public:
    explicit ViewerOnPath(const std::string& script) : m_before(qgetenv("PATH"))
    {
        const fs::path viewer = m_dir.write("xdg-open", "#!/bin/sh\n" + script + "\n");
        fs::permissions(viewer, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        qputenv("PATH", QByteArray::fromStdString(m_dir.path().string()) + ":" + m_before);
    }
    ~ViewerOnPath() { qputenv("PATH", m_before); }
    ViewerOnPath(const ViewerOnPath&) = delete;
    ViewerOnPath& operator=(const ViewerOnPath&) = delete;

    const fs::path& folder() const { return m_dir.path(); }

private:
    TempDir m_dir;
    QByteArray m_before;
};

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string reportIn(const fs::path& folder)
{
    for (const std::string& name : filesIn(folder))
        if (name.starts_with("batch_duplicat_report_"))
            return (folder / name).string();
    return {};
}

}  // namespace

TEST(ReportViewer, AViewerThatFailsTellsWhereTheReportIsOverWhateverIsUp)
{
    struct Case {
        const char* name;
        const char* viewer;  // the stand-in's script; "$GO" is a file that lets it go on
        bool openDbMeanwhile;  // File > OpenDB's dialog is up when it fails
    };
    for (const Case& c : {Case{"the viewer exits with 3 at once", "exit 3", false},
                          Case{"the viewer crashes", "kill -SEGV $$", false},
                          Case{"the viewer fails later, while File > OpenDB's dialog is up",
                               "while [ ! -e \"$GO\" ]; do sleep 0.05; done\nexit 4", true}}) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const ViewerOnPath viewer(c.viewer);
        const fs::path go = viewer.folder() / "go";
        qputenv("GO", QByteArray::fromStdString(go.string()));
        const std::string sound = "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\nt_long = +0060812\n"
                                  "t_lat = +471215\n";
        const fs::path text = folder.write("batch.txt", testing_support::noticeFile({sound, sound}));

        platform::QtPrompter prompter;
        app::OstrelStartup window(prompter, testing_support::templateDb());
        prompter.setParent(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        Script script;
        script.then("the file dialog of File > OpenTxt", modal<QFileDialog>,
                    [&text](QWidget& dialog) { choose(dialog, text.string()); });
        script.then("the duplicate question", [] () -> QWidget* {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->windowTitle() == "DataBase : Error" ? box : nullptr;
        }, [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
        clickFileItem(window, "mnuFileOpenTxt");
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, kStepMs)) << "waiting for " << script.waiting();
        const std::string report = reportIn(folder.path());
        ASSERT_FALSE(report.empty());
        const std::string told = "Cannot find Notepad.exe. The duplicate report cannot be shown, but is available on " +
                                 report;

        QWidget* under = &window;  // what the box is to come over
        if (c.openDbMeanwhile) {
            script.then("the file dialog of File > OpenDB", modal<QFileDialog>, [&go, &under](QWidget& dialog) {
                under = &dialog;
                std::ofstream{go};  // the viewer goes on, and fails
            });
        }
        script.then("the box that tells where the report is", boxSaying(told), [&under](QWidget& box) {
            EXPECT_EQ(box.windowTitle(), "Information");
            EXPECT_EQ(box.parentWidget(), under) << "over whatever is up";
            QTest::keyClick(&box, Qt::Key_Return);
        });
        if (c.openDbMeanwhile) {
            script.then("the file dialog again, once the box is answered", modal<QFileDialog>,
                        [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
            clickFileItem(window, "mnuFileOpenDB");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, kStepMs)) << "waiting for " << script.waiting();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // Nothing else changed: the database holds both notices, listed until File > OpenDB left it.
        EXPECT_EQ(filesIn(folder.path()).count("batch.mdb"), 1u);
        if (c.openDbMeanwhile) {
            EXPECT_FALSE(window.state().dbConnection.isOpen());
        } else {
            EXPECT_TRUE(window.state().dbConnection.isOpen());
            EXPECT_EQ(window.findChild<QTableView*>("NtcDataGrid")->model()->rowCount(), 2);
        }
        qunsetenv("GO");
    }
}
