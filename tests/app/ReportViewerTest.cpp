// The desktop's text viewer fails on an import's report: at once, by a crash, or later while
// another dialog is up. The real window and its real prompter run an import of a file whose second
// notice repeats the first, chosen in the real file dialog, the duplicate stored with Return, and
// a stand-in xdg-open on the PATH that fails as one does on a desktop where nothing opens ".txt"
// files. Where the report is comes in a box over whatever is up then, and nothing else changes.
#include "app/window/OstrelStartup.h"
#include "platform/qt/QtPrompter.h"
#include "support/DialogScript.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::filesIn;
using testing_support::boxSaying;
using testing_support::boxTitled;
using testing_support::choose;
using testing_support::clickFileItem;
using testing_support::modal;
using testing_support::TempDir;

constexpr int kStepMs = 20000;  // how long one step may take under the sanitizers on a busy machine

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

        testing_support::DialogScript script;
        script.then("the file dialog of File > OpenTxt", modal<QFileDialog>,
                    [&text](QWidget& dialog) { choose(dialog, text.string()); });
        script.then("the duplicate question", boxTitled("DataBase : Error"),
                    [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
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
