/*
 * Drives the main window end to end with GoogleTest and Qt Test, then checks what it shows and
 * what it records. Most tests build a Window. Its ScriptedPrompter is loaded with file picks and
 * Yes/No answers before a menu action is triggered, and the test then reads back the window's
 * state, widget texts and the questions and messages the prompter logged. Two tests use the real
 * QtPrompter instead, answering each modal dialog through a DialogScript while Qt events run.
 * Notice forms are driven by swapping the modal-show hook with setModalShow around the key press
 * that opens them. Disk failures come from a small mounted file system, skipped where it cannot be
 * mounted.
 */
#include "app/core/NoticeExport.h"
#include "app/window/NoticeGridModel.h"
#include "app/window/OstrelStartup.h"
#include "database/DbConnection.h"
#include "platform/qt/QtPrompter.h"
#include "support/DialogScript.h"
#include "support/FolderWatch.h"
#include "support/ImportFixture.h"
#include "support/NoticeDb.h"
#include "support/NoticeText.h"
#include "support/SmallFileSystem.h"
#include "support/TestRun.h"
#include "forms/common/FormLoad.h"
#include "forms/common/NoticeForm.h"
#include "database/NoticeDelete.h"
#include "database/NoticeRead.h"
#include "database/sqlite/Statement.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

using testing_support::noticeFile;
using testing_support::ScriptedPrompter;
using testing_support::TempDir;

namespace {

// Finds a descendant by object name. A miss is logged with EXPECT rather than ASSERT, because
// GoogleTest's fatal assertions only compile in functions returning void. The null is still handed
// back to the caller.
template <class T>
T* child(QObject& window, const char* name)
{
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Reads a menu's title by object name; the language test compares these with the translated
// headings.
QString menuTitle(QObject& window, const char* name)
{
    return child<QMenu>(window, name)->title();
}

// Reads an action's text by object name, as it appears in its menu.
QString actionText(QObject& window, const char* name)
{
    return child<QAction>(window, name)->text();
}

// Per-test fixture: a scratch folder, a prompter that replays queued answers, and the window built
// on them. Members are constructed in declaration order and destroyed in reverse, so dir and
// prompter exist before the window is made and outlive it.
struct Window {
    TempDir dir;
    ScriptedPrompter prompter;
    app::OstrelStartup window{prompter, testing_support::templateDb()};

    // Writes a file into the scratch folder and returns its full path as a string, the form that
    // prompter.picks takes.
    std::string write(const std::string& name, const std::string& text) { return dir.write(name, text).string(); }
    // Uses isHidden rather than isVisible. isVisible is false for every child of a window that was
    // never shown, while isHidden reflects only whether the widget itself was hidden. The check
    // therefore works in tests that never show the window.
    bool visible(const char* name) { return !child<QWidget>(window, name)->isHidden(); }
    // Contents of a named line edit, such as the file-name box or the status line.
    QString text(const char* name) { return child<QLineEdit>(window, name)->text(); }
};

// Serves as the qWaitFor limit for each scripted dialog exchange; a run that exceeds it fails,
// naming the step still awaited.
constexpr int kStepMs = 20000;  // a step of the real window, under the sanitizers on a busy machine

// Opens the database `mdb` as a user does: File > OpenDB clicked, the path typed into its dialog.
testing::AssertionResult openThroughTheDialog(app::OstrelStartup& window, const std::string& mdb)
{
    // The script answers a modal QFileDialog by choosing the path once the dialog appears. The
    // menu click opens that dialog, and qWaitFor keeps the event loop running so the script can
    // act on it.
    testing_support::DialogScript script;
    script.then("File > OpenDB's dialog", testing_support::modal<QFileDialog>,
                [&mdb](QWidget& dialog) { testing_support::choose(dialog, mdb); });
    testing_support::clickFileItem(window, "mnuFileOpenDB");
    // On timeout, waiting() names the step that never happened, so the failure says which dialog
    // did not show.
    if (!QTest::qWaitFor([&] { return script.done(); }, kStepMs))
        return testing::AssertionFailure() << "waiting for " << script.waiting();
    // An answered dialog is not enough: the connection must also be open, so a file that fails to
    // open is reported by its path.
    if (!window.state().dbConnection.isOpen())
        return testing::AssertionFailure() << mdb << " did not open";
    return testing::AssertionSuccess();
}

// Three notices in import order: two sound (T01) with one television (T02) between them. Later
// tests rely on this order: grid row 1 opens the television form, and row 2 shows 101.1 in the
// frequency column.
const std::string kThree = noticeFile({"t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n",
                                       "t_notice_type = T02\nt_action = ADD\nt_freq_assgn = 479.25\n",
                                       "t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 101.1\n"});

}  // namespace

TEST(MainWindow, StartsOnItsMenusAlone)
{
    Window w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    // When OSTREL_SCREENSHOT names a file, the exposed window is also saved there as a picture.
    if (const char* shot = std::getenv("OSTREL_SCREENSHOT"))
        w.window.grab().save(shot);
    EXPECT_EQ(w.window.windowTitle(), " ZEL Ostrel KOLV Analog Version 1.03 / 02.11.2005");
    // A fresh window starts in program mode 1, with English chosen and its menu item ticked.
    EXPECT_EQ(w.window.state().programMode, 1);
    EXPECT_EQ(w.window.state().language, app::Language::English);
    EXPECT_TRUE(child<QAction>(w.window, "mnuPrefLangE")->isChecked());
    // The grid, the label, the file-name box and the status line stay hidden until a file or
    // database is opened.
    for (const char* hidden : {"NtcDataGrid", "LblInputTxt", "TxtFileName", "TxtProcessingStatus"})
        EXPECT_FALSE(w.visible(hidden)) << hidden;
    // Collects the menu bar's top-level entries in order; exactly File and Preferences are
    // expected.
    QStringList bar;
    for (QAction* a : w.window.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"File", "Preferences"}));
    EXPECT_EQ(actionText(w.window, "mnuFileOpenTxt"), "OpenTxt");
    EXPECT_EQ(actionText(w.window, "mnuFileOpenDB"), "OpenDB");
    EXPECT_EQ(actionText(w.window, "mnuFileExit"), "Exit");
    EXPECT_EQ(menuTitle(w.window, "mnuPrefLang"), "Language");
}

TEST(MainWindow, TheLanguageChangesTheMenusAtOnce)
{
    Window w;
    // Each row names a language item and the six texts expected after triggering it. These are the
    // File, Preferences and Language titles, followed by the three language items.
    struct Row { const char* item; const char* texts[6]; };
    const Row rows[] = {
        {"mnuPrefLangF", {"Fichier", "Préférences", "Langue", "Anglais", "Français", "Espagnol"}},
        {"mnuPrefLangS", {"Fichero", "Preferencia", "Idioma", "Inglés", "Francés", "Español"}},
        {"mnuPrefLangE", {"File", "Preferences", "Language", "English", "French", "Spanish"}},
    };
    for (const Row& r : rows) {
        child<QAction>(w.window, r.item)->trigger();
        const QStringList shown = {menuTitle(w.window, "mnuFile"),         menuTitle(w.window, "mnuPref"),
                                   menuTitle(w.window, "mnuPrefLang"),     actionText(w.window, "mnuPrefLangE"),
                                   actionText(w.window, "mnuPrefLangF"),   actionText(w.window, "mnuPrefLangS")};
        EXPECT_EQ(shown, (QStringList{r.texts[0], r.texts[1], r.texts[2], r.texts[3], r.texts[4], r.texts[5]}));
        // Counts the ticked language items: exactly one, the item just triggered, so the three act
        // as an exclusive group.
        int ticked = 0;
        for (const char* item : {"mnuPrefLangE", "mnuPrefLangF", "mnuPrefLangS"})
            ticked += child<QAction>(w.window, item)->isChecked() ? 1 : 0;
        EXPECT_EQ(ticked, 1);
        EXPECT_TRUE(child<QAction>(w.window, r.item)->isChecked());
        // OpenTxt keeps the same text in every language.
        EXPECT_EQ(actionText(w.window, "mnuFileOpenTxt"), "OpenTxt");
    }
    // The rows end on English, so this also shows the state follows the last choice made.
    EXPECT_EQ(w.window.state().language, app::Language::English);
}

TEST(MainWindow, OpenTxtImportsAndListsTheNotices)
{
    Window w;
    const std::string file = w.write("batch.txt", kThree);
    // The prompter hands this path to the first file dialog the window opens, and records the
    // filter that dialog was given.
    w.prompter.picks = {file};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    // The filter is one string of label|pattern pairs, text files first and then update files.
    EXPECT_EQ(w.prompter.filters.at(0), "Text Files (*.txt)|*.txt|Updated Files (*.upd)|*.upd");
    EXPECT_TRUE(w.visible("NtcDataGrid"));
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 3");
    EXPECT_EQ(w.text("TxtFileName"), QString::fromStdString("TEXT FILE : " + file));
    // The cast relies on OpenTxt having given the grid a NoticeGridModel.
    auto* model = static_cast<app::NoticeGridModel*>(child<QTableView>(w.window, "NtcDataGrid")->model());
    ASSERT_EQ(model->rowCount(), 3);
    // Eleven columns; column 6 holds the assigned frequency, so row 2, the third notice, shows
    // 101.1.
    EXPECT_EQ(model->columnCount(), 11);
    EXPECT_EQ(model->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), "Longitude");
    EXPECT_EQ(model->index(2, 6).data().toString(), "101.1");
    // One index per stored notice, numbered from 1 in file order.
    EXPECT_EQ(w.window.state().ntcIndexList, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(w.prompter.messages.empty());

    // Picking a row opens its notice, the grid hidden; closing the form lists the notices again.
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    // Row 1 is the second notice, the television one. Its form is TvFrmT02M showing notice number
    // 2, while currentNtcIndex holds the zero-based row, 1.
    grid->setCurrentIndex(model->index(1, 0));
    int shown = 0;
    // setModalShow replaces how a form is shown with this lambda and returns the hook it replaces.
    // The checks therefore run while the form is current, with the grid hidden and the status line
    // saying the notice is being read.
    const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
        ++shown;
        EXPECT_FALSE(w.visible("NtcDataGrid"));
        EXPECT_EQ(w.text("TxtProcessingStatus"), "Reading the selected notice from database");
        EXPECT_EQ(form.objectName(), "TvFrmT02M");
        EXPECT_EQ(form.control<QLineEdit>("Txt_Ntc_Number")->text(), "2");
        EXPECT_EQ(w.window.state().currentNtcIndex, 1);
    });
    // Return on the grid opens the selected notice; by the time keyClick returns, the hook has run
    // and the form has closed.
    QTest::keyClick(grid, Qt::Key_Return);
    // Restores the earlier hook, so forms opened later are shown the usual way.
    forms::setModalShow(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w.visible("NtcDataGrid"));
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 3");
    // Closing the form resets currentTerrakey to 0.
    EXPECT_EQ(w.window.state().currentTerrakey, 0);
}

TEST(MainWindow, ADoubleClickOpensTheFormInItsOwnLoop)
{
    Window w;
    w.prompter.picks = {w.write("batch.txt", kThree)};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    // Shown so that the mouse events below reach a laid-out viewport.
    w.window.show();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    std::vector<std::string> seen;
    // Each form shown steps once with ">>" where it can, then closes.
    QTimer poll;
    // No hook is set here, so the form runs its own modal loop. Only a timer firing inside that
    // loop can reach the form, through activeModalWidget, every 10 ms.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = dynamic_cast<forms::NoticeForm*>(QApplication::activeModalWidget());
        // A form that is unloading may still be the active modal widget for a moment; it is
        // skipped so it is not recorded twice.
        if (!form || form->isUnloaded())
            return;
        seen.push_back(form->objectName().toStdString() + " " +
                       form->control<QLineEdit>("Txt_Ntc_Number")->text().toStdString());
        auto* next = form->control<QPushButton>("Button_Next_Ntc");
        // Only the first form seen steps. It moves from notice 1 (sound) to notice 2 (television),
        // which ends the sound form; Reset then closes the television form.
        if (seen.size() == 1 && next->isEnabled())
            next->click();  // onto the television notice: the sound form ends
        else
            form->control<QPushButton>("Button_Reset")->click();
    });
    poll.start(10);
    const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
    // The single click selects the cell, and the double-click opens the form. The forms' loops run
    // inside the double-click's delivery, so seen is complete when it returns and the timer stops.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    poll.stop();
    EXPECT_EQ(seen, (std::vector<std::string>{"FmFrmT01M 1", "TvFrmT02M 2"}));
    // No modal widget remains, and the grid is back with the status line it showed before.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w.visible("NtcDataGrid"));
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 3");
}

// ">>" from the first notice walks the list through both forms, each shown afresh whenever
// the kind changes, until a notice neither form shows ends the walk.
TEST(MainWindow, SteppingThroughBothKindsSwitchesFormsAndRefillsTheGridOnce)
{
    Window w;
    // Seven notices: television, sound, three TB5 notices differing in fragment and action, sound
    // again, then DS1, which neither form shows.
    w.prompter.picks = {w.write(
        "batch.txt",
        noticeFile({"t_notice_type = T02\nt_action = ADD\nt_fragment = GE89\nt_freq_assgn = 479.25\n",
                    "t_notice_type = T01\nt_action = ADD\nt_fragment = GE84\nt_freq_assgn = 98.5\n",
                    "t_notice_type = TB5\nt_action = SUPPRESS\nt_fragment = GE84\nt_trg_freq_assgn = 500\n",
                    "t_notice_type = TB5\nt_action = SUPPRESS\nt_fragment = NTFD_RR\nt_trg_freq_assgn = 108.1\n",
                    "t_notice_type = TB5\nt_action = WITHDRAW\nt_fragment = ST61\nt_trg_freq_assgn = 87.5\n",
                    "t_notice_type = T01\nt_action = ADD\nt_fragment = ST61\nt_freq_assgn = 101.1\n",
                    "t_notice_type = DS1\nt_action = ADD\nt_freq_assgn = 98.5\n"}))};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    ASSERT_EQ(w.window.state().ntcIndexList, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    int refills = 0;
    // Each model reset counts as one refill of the grid.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
    grid->setCurrentIndex(grid->model()->index(0, 0));

    std::vector<std::string> seen;
    int loads = 0;
    // The hook is called once per form shown. It steps with Next until the form unloads, and when
    // the kind changes, the next form comes through the hook again.
    const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
        ++loads;
        // Each form's title holds the version text exactly once.
        EXPECT_EQ(form.windowTitle().count(QString::fromUtf8(app::kVersionText)), 1);
        // Each combo box named in the form's control rows holds one entry more than its row lists.
        for (const forms::ControlRow& row : form.controls())
            if (auto* list = form.control<QComboBox>(row.name)) {
                EXPECT_EQ(list->count(), int(row.items.size()) + 1) << row.name;
            }
        // A Next that reaches a notice of the other kind, or one that no form shows, unloads the
        // form and ends this loop.
        while (!form.isUnloaded()) {
            seen.push_back(form.objectName().toStdString() + " " +
                           form.control<QLineEdit>("Txt_Ntc_Number")->text().toStdString());
            // The grid must not refill while the walk is still going.
            EXPECT_EQ(refills, 0);
            form.control<QPushButton>("Button_Next_Ntc")->click();
        }
    });
    QTest::keyClick(grid, Qt::Key_Return);
    forms::setModalShow(previous);
    // Traced: television for 1, sound for 2 and 3, television for 4, sound for 5 and 6; notice 7
    // ends the walk.
    EXPECT_EQ(seen, (std::vector<std::string>{"TvFrmT02M 1", "FmFrmT01M 2", "FmFrmT01M 3", "TvFrmT02M 4",
                                              "FmFrmT01M 5", "FmFrmT01M 6"}));
    // Four loads: the first form, plus one at each switch of kind, 1→2, 3→4 and 4→5.
    EXPECT_EQ(loads, 4);
    // A single refill, after the walk has ended.
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(w.window.state().currentNtcIndex, 0);
    EXPECT_EQ(w.window.state().currentTerrakey, 0);
    EXPECT_TRUE(w.prompter.messages.empty());
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 7");
}

TEST(MainWindow, ANoticeDeletedBehindTheOpenFormEndsTheWalkWhenReached)
{
    Window w;
    w.prompter.picks = {w.write("batch.txt", kThree)};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    int refills = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
    grid->setCurrentIndex(grid->model()->index(0, 0));
    int loads = 0;
    const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
        ++loads;
        // Deletes notice 2 straight through the database layer while notice 1's form is open. An
        // ASSERT failing inside the lambda returns only from the lambda, not from the test.
        ASSERT_TRUE(database::deleteNtc(2, w.window.state().dbConnection, w.prompter.report()));
        // Next then tries to read the deleted notice, fails, and unloads the form instead of
        // showing another.
        form.control<QPushButton>("Button_Next_Ntc")->click();
        EXPECT_TRUE(form.isUnloaded());
    });
    QTest::keyClick(grid, Qt::Key_Return);
    forms::setModalShow(previous);
    // One load, since no form was shown for the missing notice, and one refill after the form
    // closed.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(refills, 1);
    // The failed read's own message, and nothing else.
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].title, "Erreur base de données");
    EXPECT_EQ(w.prompter.messages[0].text, "The data was not saved to the database");
    EXPECT_TRUE(w.visible("NtcDataGrid"));
    // Deleted behind the form, not through it: the line keeps what it said.
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 3");
}

TEST(MainWindow, LeavingAChangedDatabaseOffersTheExportOnce)
{
    Window w;
    w.prompter.picks = {w.write("batch.txt", kThree)};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    // Marks the database as changed directly, so Exit asks about the export without any notice
    // being edited.
    w.window.state().dbChanged = true;
    // The single answer is No, so the question is logged but no file is written.
    w.prompter.answers = {false};
    child<QAction>(w.window, "mnuFileExit")->trigger();
    ASSERT_EQ(w.prompter.questions.size(), 1u);
    EXPECT_EQ(w.prompter.questions[0].text, "Do you want to save the changes to an electronic file?");
    EXPECT_EQ(w.prompter.questions[0].title, "Write to Electronic format");
    // Exit closes the connection whatever the answer.
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    // The close that follows Exit must not ask again, since the database was already left.
    w.window.close();
    EXPECT_EQ(w.prompter.questions.size(), 1u) << "not asked twice";
}

TEST(MainWindow, OpenDBCancelledOrRefusedLeavesNoDatabaseOpen)
{
    Window w;
    // The import opens its own database, batch.mdb, written beside batch.txt.
    w.prompter.picks = {w.write("batch.txt", kThree)};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    ASSERT_TRUE(w.window.state().dbConnection.isOpen());

    // With no pick queued, the prompter cancels the dialog. The database open before is still
    // closed and the grid hidden, with no message shown.
    child<QAction>(w.window, "mnuFileOpenDB")->trigger();  // cancelled
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    EXPECT_FALSE(w.visible("NtcDataGrid"));
    EXPECT_TRUE(w.prompter.messages.empty());
    // The OpenDB dialog's filter is the last one recorded.
    EXPECT_EQ(w.prompter.filters.back(), "Microsoft Access Database (*.mdb)|*.mdb|");

    // A text file named .mdb is refused with one message titled OpenDB, and nothing stays open.
    w.prompter.picks = {w.write("other.mdb", "not a database at all, only text")};
    child<QAction>(w.window, "mnuFileOpenDB")->trigger();
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].title, "OpenDB");

    // The database written by the import opens again, and the status line counts its three
    // notices.
    w.prompter.picks = {(w.dir.path() / "batch.mdb").string()};
    child<QAction>(w.window, "mnuFileOpenDB")->trigger();
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Sucessfully opened the database - Number of notices : 3");
    EXPECT_EQ(w.text("TxtFileName"), QString::fromStdString("DATABASE FILE: " + (w.dir.path() / "batch.mdb").string()));
}

// Leaving a database closes it before the file dialog: a dialog then cancelled, or a No to
// replacing the database, leaves none open, and the window names none, its file box, label and
// status line hidden as at its start. The real window and prompter, driven with real Qt events.
TEST(MainWindow, AWindowLeftWithoutADatabaseNamesNone)
{
    // Each case names a File menu item whose dialog is either cancelled or, with refuse set,
    // answered by picking the text file again. Picking it again brings up the replace question.
    struct Case {
        const char* name;
        const char* item;  // the File menu's item that leaves the database
        bool refuse;       // the database's own notice file picked, and its replacing refused
    };
    for (const Case& c : {Case{"File > OpenTxt's dialog cancelled", "mnuFileOpenTxt", false},
                          Case{"File > OpenDB's dialog cancelled", "mnuFileOpenDB", false},
                          Case{"a No to replacing the database", "mnuFileOpenTxt", true}}) {
        SCOPED_TRACE(c.name);
        // ImportFixture writes batch.mdb from kThree outside any window; closing it lets the
        // window under test open it.
        testing_support::ImportFixture made;
        ASSERT_TRUE(made.import("batch.txt", kThree));
        ASSERT_TRUE(database::closeDB(made.state.dbConnection, made.prompter.report()));
        const std::string text = (made.dir.path() / "batch.txt").string();
        const std::string mdb = (made.dir.path() / "batch.mdb").string();

        platform::QtPrompter prompter;
        app::OstrelStartup window(prompter, testing_support::templateDb());
        prompter.setParent(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Lists which of the four database widgets are not hidden. The list must be empty before a
        // database opens and again after it is left.
        const auto shown = [&window] {
            std::vector<std::string> names;
            for (const char* name : {"NtcDataGrid", "LblInputTxt", "TxtFileName", "TxtProcessingStatus"})
                if (!child<QWidget>(window, name)->isHidden())
                    names.push_back(name);
            return names;
        };
        ASSERT_EQ(shown(), std::vector<std::string>{});

        // Opens the database as a user does, through the real file dialog.
        ASSERT_TRUE(openThroughTheDialog(window, mdb));
        ASSERT_EQ(child<QLineEdit>(window, "TxtFileName")->text(), QString::fromStdString("DATABASE FILE: " + mdb));
        ASSERT_EQ(shown(), (std::vector<std::string>{"NtcDataGrid", "LblInputTxt", "TxtFileName", "TxtProcessingStatus"}));

        testing_support::DialogScript script;
        script.then(std::string("the dialog of ") + c.item, testing_support::modal<QFileDialog>,
                    [&](QWidget& dialog) {
                        if (c.refuse)
                            testing_support::choose(dialog, text);
                        else
                            QTest::keyClick(&dialog, Qt::Key_Escape);
                    });
        if (c.refuse)
            script.then("the question whether to replace the database", testing_support::boxSaying(
                            "The database " + mdb + " already exists. Do you want to replace it?"),
                        [](QWidget& box) { QTest::keyClick(&box, Qt::Key_N); });
        testing_support::clickFileItem(window, c.item);
        // Also waits until no modal widget remains, so the window has finished handling the last
        // answer before its state is checked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.done() && !QApplication::activeModalWidget(); }, kStepMs))
            << "waiting for " << script.waiting();
        EXPECT_FALSE(window.state().dbConnection.isOpen());
        EXPECT_EQ(shown(), std::vector<std::string>{}) << "what the window shows names no database";
        window.close();
    }
}

// A Microsoft Access database picked in File > OpenDB's dialog is named in a box, with the way its
// notices come over: the database open before is left, none is open after, and nothing in the
// Access database's folder is made or written. The real window and prompter, with real Qt events.
TEST(MainWindow, AnAccessDatabaseIsRefusedInABoxSayingHowItsNoticesComeOver)
{
    testing_support::ImportFixture made;
    ASSERT_TRUE(made.import("batch.txt", kThree));
    ASSERT_TRUE(database::closeDB(made.state.dbConnection, made.prompter.report()));
    const std::string mdb = (made.dir.path() / "batch.mdb").string();
    TempDir folder;
    // The support library supplies the bytes of a database in the format the window refuses,
    // written into a folder of its own.
    const std::string bytes = testing_support::accessDatabase("Jet");
    const auto access = folder.write("notices.mdb", bytes);
    // Sets the file's modification time a year back, so any write to the file would show up as a
    // changed time.
    const auto yearAgo = std::filesystem::last_write_time(access) - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(access, yearAgo);

    platform::QtPrompter prompter;
    app::OstrelStartup window(prompter, testing_support::templateDb());
    prompter.setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(openThroughTheDialog(window, mdb));

    // Watching starts only after the setup writes, so every change recorded comes from the window.
    testing_support::FolderWatch watch(folder.path());
    std::string shown;
    testing_support::DialogScript script;
    script.then("File > OpenDB's dialog", testing_support::modal<QFileDialog>,
                [&access](QWidget& dialog) { testing_support::choose(dialog, access.string()); });
    // With OSTREL_SCREENSHOT_DIR set, the refusing box is also saved there as a picture.
    const QString pictures = qEnvironmentVariable("OSTREL_SCREENSHOT_DIR");
    script.then("the box that refuses it", testing_support::boxTitled("OpenDB"), [&shown, &pictures](QWidget& box) {
        // Captures the box's text before Return dismisses it.
        shown = qobject_cast<QMessageBox*>(&box)->text().toStdString();
        if (!pictures.isEmpty() && QDir().mkpath(pictures)) {
            EXPECT_TRUE(box.grab().save(QDir(pictures).filePath("OpenDB-access.png")));
        }
        QTest::keyClick(&box, Qt::Key_Return);
    });
    testing_support::clickFileItem(window, "mnuFileOpenDB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.done() && !QApplication::activeModalWidget(); }, kStepMs))
        << "waiting for " << script.waiting();
    // The text begins with the error number and the picked path, then names the database kind.
    EXPECT_TRUE(shown.starts_with("Erreur  26:" + access.string() + " is a Microsoft Access database")) << shown;
    // Both steps for bringing the notices over must appear word for word in the text.
    for (const char* step : {"open any notice's form, press Update and answer No, close the form, choose Exit and "
                             "answer Yes to writing the electronic file",
                             "import the \".upd\" file written beside the database here with File > OpenTxt"})
        EXPECT_NE(shown.find(step), std::string::npos) << step << " in " << shown;
    // Nothing is left open and the grid stays hidden, because the database open before was left
    // before the dialog.
    EXPECT_FALSE(window.state().dbConnection.isOpen());
    EXPECT_TRUE(child<QWidget>(window, "NtcDataGrid")->isHidden());
    // No change was seen: the folder holds only the one file, with its bytes and time as they were
    // written.
    EXPECT_EQ(watch.changes(), std::vector<std::string>{});
    EXPECT_EQ(testing_support::filesIn(folder.path()), std::set<std::string>{"notices.mdb"});
    EXPECT_EQ(testing_support::readFile(access), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(access), yearAgo);
    window.close();
}

TEST(MainWindow, PickingInAnEmptyGridSaysSo)
{
    Window w;
    const auto empty = w.dir.path() / "empty.mdb";
    // A copy of the template database has no notices but opens as a notice database.
    std::filesystem::copy_file(testing_support::templateDb(), empty);
    w.prompter.picks = {empty.string()};
    child<QAction>(w.window, "mnuFileOpenDB")->trigger();
    EXPECT_EQ(w.window.state().ntcCount, 0);
    // Keypad Enter on the empty grid is answered with a single message instead of a form.
    QTest::keyClick(child<QTableView>(w.window, "NtcDataGrid"), Qt::Key_Enter);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text, "No notices in the database");
    EXPECT_EQ(w.prompter.messages[0].title, "Database is Empty");
}

TEST(MainWindow, AFileLackingNoticeColumnsIsRefusedUntouched)
{
    Window w;
    const auto path = w.dir.path() / "old.mdb";
    {
        db::Connection conn;
        ASSERT_TRUE(conn.create(path.string()));
        // Both table names exist but hold only a terrakey column, so reading notices fails on the
        // missing columns.
        ASSERT_TRUE(conn.exec("CREATE TABLE fmtv_terra (terrakey INTEGER); CREATE TABLE Fmtv_keys (terrakey INTEGER)"));
    }
    const std::string before = testing_support::readFile(path);
    w.prompter.picks = {path.string()};
    child<QAction>(w.window, "mnuFileOpenDB")->trigger();
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    EXPECT_FALSE(w.visible("NtcDataGrid"));
    EXPECT_EQ(w.text("TxtProcessingStatus"), "");
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    // The message names the path and gives the missing-column reason.
    EXPECT_NE(w.prompter.messages[0].text.find(path.string() + " is not a notice database: no such column"),
              std::string::npos)
        << w.prompter.messages[0].text;
    // The refused file keeps every byte and gains no -wal file, so opening it did not change its
    // journal mode.
    EXPECT_EQ(testing_support::readFile(path), before) << "not switched to a write-ahead log";
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));
}

TEST(MainWindow, AGridThatCannotBeFilledClosesTheDatabase)
{
    Window w;
    w.prompter.picks = {w.write("batch.txt", kThree)};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    // Drops a column the grid reads, outside the window, so the refill below fails.
    ASSERT_TRUE(w.window.state().dbConnection.exec("ALTER TABLE fmtv_terra DROP COLUMN site_name"));
    // A failed fill closes the database and returns the window to its start: grid and status
    // hidden, count 0, and one message titled after the step.
    EXPECT_FALSE(w.window.fillNtcGrid());
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    EXPECT_FALSE(w.visible("NtcDataGrid"));
    EXPECT_FALSE(w.visible("TxtProcessingStatus"));
    EXPECT_EQ(w.window.state().ntcCount, 0);
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].title, "fillNtcGrid");
}

// A frequency corrected in either form reaches the ".upd" file and nothing else changes.
TEST(MainWindow, AFrequencyCorrectedInTheFormIsExportedAndNothingElseChanges)
{
    // Each case gives a full notice, the form it opens in, its frequency before and after the
    // edit, and export lines that must appear exactly once.
    struct Case {
        std::string notice;
        const char* form;
        const char* before;
        const char* after;
        std::vector<std::string> kept;  // lines of the export, before and after
    };
    const Case cases[] = {
        {testing_support::fullTelevisionNotice(), "TvFrmT02M", "479.25", "480.25", {"t_fragment = GE89\r"}},
        {testing_support::fullSoundNotice(), "FmFrmT01M", "98.5", "98.6",
         {"t_color = PAL\r", "t_pwr_ratio = 10\r", "t_bdwdth = 180\r", "t_tran_sys = 4\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Window w;
        // A second, television notice is added, so the export holds more than the edited notice.
        w.prompter.picks = {w.write("batch.txt", noticeFile({c.notice, "t_notice_type = T02\nt_action = ADD\n"
                                                                       "t_freq_assgn = 479.25\n"}))};
        child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
        const auto before = w.dir.path() / "before.upd";
        // Writes the export once before any edit, as the baseline the later export is compared
        // with line by line.
        ASSERT_TRUE(app::writeDBToElectFile(before.string(), w.window.state(), w.prompter));

        auto* grid = child<QTableView>(w.window, "NtcDataGrid");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
            EXPECT_EQ(form.objectName(), c.form);
            EXPECT_EQ(form.control<QLineEdit>("Txt_1A_FreqAssgn")->text(), c.before);
            // Types the new frequency. Next asks whether to update, which is answered Yes, and
            // Reset then closes the form.
            form.control<QLineEdit>("Txt_1A_FreqAssgn")->setText(c.after);
            w.prompter.answers = {true};
            form.control<QPushButton>("Button_Next")->click();
            form.control<QPushButton>("Button_Reset")->click();
        });
        QTest::keyClick(grid, Qt::Key_Return);
        forms::setModalShow(previous);
        notice::NoticeRecord stored;
        // Re-reads notice 1 from the database to check that the new frequency was stored.
        ASSERT_TRUE(database::readNtcFromDB(1, stored, w.window.state().dbConnection, w.prompter.report()));
        EXPECT_EQ(stored.freq_assgn, c.after);
        // Fields that were not edited stay as imported: empty for a notice without t_color, and
        // PAL with 10 for the sound notice.
        EXPECT_EQ(stored.color + "|" + stored.pwr_ratio, c.notice.find("t_color") == std::string::npos ? "|" : "PAL|10");
        w.prompter.answers = {true};
        // Exit with Yes writes batch.upd beside the database.
        child<QAction>(w.window, "mnuFileExit")->trigger();

        // Splits at each '\n' and keeps the '\r' on every line, which is why the kept lines end in
        // '\r'. Any text after the last newline is dropped.
        const auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            std::size_t from = 0;
            for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
                out.push_back(text.substr(from, end - from));
            return out;
        };
        const auto old = lines(testing_support::readFile(before));
        const auto now = lines(testing_support::readFile(w.dir.path() / "batch.upd"));
        // Both exports have the same number of lines, so lines can be compared by position.
        ASSERT_EQ(old.size(), now.size());
        for (const std::string& line : c.kept)
            EXPECT_EQ(std::count(now.begin(), now.end(), line), 1) << line;
        std::vector<std::string> changed;
        for (std::size_t i = 0; i < old.size(); ++i)
            if (old[i] != now[i])
                changed.push_back(old[i] + " -> " + now[i]);
        // Traced for the television case, the frequency entry reads "t_freq_assgn = 479.25\r ->
        // t_freq_assgn = 480.25\r". The heading comes first, so the frequency is the last change.
        ASSERT_GE(changed.size(), 1u);
        ASSERT_LE(changed.size(), 2u);  // the frequency, and the heading's date when the second turned
        EXPECT_NE(changed.back().find(std::string("t_freq_assgn = ") + c.before), std::string::npos) << changed.back();
        EXPECT_NE(changed.back().find(std::string("t_freq_assgn = ") + c.after), std::string::npos) << changed.back();
    }
}

// The first import the README walks, on examples/sample.txt as it stands: one duplicate question,
// each row in the form the README names, a correction saved with Update, and the export written
// on leaving. With OSTREL_SCREENSHOT_DIR set it also draws the README's picture, window.png: the
// listed notices and, over them, the form opened on a row.
TEST(MainWindow, TheSampleFileGoesFromImportThroughAFormToItsExport)
{
    Window w;
    const auto file = w.dir.path() / "sample.txt";
    // OSTREL_SAMPLE is the path to the sample notice file; it is copied so the import writes
    // beside the copy.
    std::filesystem::copy_file(OSTREL_SAMPLE, file);
    const QString pictures = qEnvironmentVariable("OSTREL_SCREENSHOT_DIR");
    // The window is shown, at a fixed size, only when pictures are wanted.
    if (!pictures.isEmpty()) {
        w.window.resize(1000, 330);
        w.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    }
    w.prompter.picks = {file.string()};
    // The one queued answer is No to the duplicate question, so that notice is not stored.
    w.prompter.answers = {false};  // the duplicate is not stored
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    ASSERT_EQ(w.prompter.questions.size(), 1u);
    EXPECT_EQ(w.prompter.questions[0].text,
              "Notice 7 - Notice 1: have the same Freq, Adm and Coord. Do you still want to save it?");
    EXPECT_EQ(w.prompter.questions[0].title, "DataBase : Error");
    EXPECT_TRUE(w.prompter.messages.empty());
    // Six notices are stored once the duplicate is refused.
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 6");
    // One report was opened for viewing. Its file name starts with the sample's name and a report
    // prefix, and it holds the duplicate's line.
    ASSERT_EQ(w.prompter.viewed.size(), 1u);
    EXPECT_TRUE(std::filesystem::path(w.prompter.viewed[0]).filename().string().starts_with("sample_duplicat_report_"));
    EXPECT_NE(testing_support::readFile(w.prompter.viewed[0]).find("Notice 7 - Notice 1 have the same Freq, Adm and Coord."),
              std::string::npos);
    // The listed notices are grabbed before any form opens, to serve as the picture's background.
    const QPixmap listed = pictures.isEmpty() ? QPixmap() : w.window.grab();

    // Each row in its form; the accented names read from their Windows-1252 bytes.
    const struct {
        const char* site;
        const char* form;
    } rows[] = {{"ABIDJAN", "FmFrmT01M"}, {"BOUAKÉ", "TvFrmT02M"}, {"KORHOGO", "FmFrmT01M"},
                {"SAN-PÉDRO", "TvFrmT02M"}, {"DALOA", "FmFrmT01M"}, {"MAN", "TvFrmT02M"}};
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    ASSERT_EQ(grid->model()->rowCount(), int(std::size(rows)));
    // Grid column indices: site name at 8, assigned frequency at 6.
    constexpr int kSiteColumn = 8;
    constexpr int kFrequencyColumn = 6;
    for (int row = 0; row < int(std::size(rows)); ++row) {
        SCOPED_TRACE(rows[row].site);
        EXPECT_EQ(grid->model()->index(row, kSiteColumn).data().toString(), QString::fromUtf8(rows[row].site));
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QString opened;
        const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
            opened = form.objectName();
            // Each row opens its own notice, numbered row + 1.
            EXPECT_EQ(form.control<QLineEdit>("Txt_Ntc_Number")->text(), QString::number(row + 1));
            // Only on the second row, and only when pictures are wanted, is the form shown and
            // drawn over the listed window.
            if (!listed.isNull() && row == 1) {
                form.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
                const QPixmap shown = form.grab();
                // For example, a 1000×330 window with a 600×400 form placed at (120, 306) gives a
                // 1000×707 canvas: max(1000, 721) by max(330, 707). It is filled dark gray
                // wherever neither picture reaches.
                const QPoint at(120, listed.height() - 24);  // over the window's foot, below the rows
                QPixmap picture(std::max(listed.width(), at.x() + shown.width() + 1),
                                std::max(listed.height(), at.y() + shown.height() + 1));
                picture.fill(Qt::darkGray);
                QPainter paint(&picture);
                paint.drawPixmap(0, 0, listed);
                paint.drawPixmap(at, shown);
                paint.setPen(Qt::black);
                // A one-pixel black frame around the form, starting just outside its left and top
                // edges.
                paint.drawRect(QRect(at, shown.size()).adjusted(-1, -1, 0, 0));
                paint.end();
                ASSERT_TRUE(QDir().mkpath(pictures));
                EXPECT_TRUE(picture.save(QDir(pictures).filePath("window.png")));
            }
            // Reset closes each form without changes.
            QTest::mouseClick(form.control<QPushButton>("Button_Reset"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        forms::setModalShow(previous);
        EXPECT_EQ(opened, rows[row].form);
    }

    // KORHOGO's frequency corrected and saved with Update.
    const int korhogo = 2;
    // Row 2 is KORHOGO, a sound notice whose frequency reads 95.5.
    grid->setCurrentIndex(grid->model()->index(korhogo, 0));
    const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
        auto* frequency = form.control<QLineEdit>("Txt_1A_FreqAssgn");
        EXPECT_EQ(frequency->text(), "95.5");
        frequency->setText("95.6");
        w.prompter.answers = {true};
        // Next asks whether to update, which is answered Yes, and Reset then closes the form.
        QTest::mouseClick(form.control<QPushButton>("Button_Next"), Qt::LeftButton);
        QTest::mouseClick(form.control<QPushButton>("Button_Reset"), Qt::LeftButton);
    });
    QTest::keyClick(grid, Qt::Key_Return);
    forms::setModalShow(previous);
    // Only the update's success message was shown; the status line says updated, and the grid
    // shows the new value.
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    EXPECT_EQ(w.prompter.messages[0].text, "The notice was sucessfully updated in the Database");
    EXPECT_EQ(w.text("TxtProcessingStatus"), "Database was sucessfully updated - Number of notices : 6");
    EXPECT_EQ(grid->model()->index(korhogo, kFrequencyColumn).data().toString(), "95.6");

    // File > Exit offers the export, which writes sample.upd beside the database.
    w.prompter.answers = {true};
    child<QAction>(w.window, "mnuFileExit")->trigger();
    // Three questions by now: the duplicate, the update and the export.
    ASSERT_EQ(w.prompter.questions.size(), 3u);
    EXPECT_EQ(w.prompter.questions[2].text, "Do you want to save the changes to an electronic file?");
    EXPECT_EQ(w.prompter.messages.back().text, "Electronic file completed");
    const std::string exported = testing_support::readFile(w.dir.path() / "sample.upd");
    std::size_t notices = 0;
    // Counts notice headers together with their CRLF, one per stored notice, six in all.
    for (std::size_t at = exported.find("<NOTICE>\r\n"); at != std::string::npos;
         at = exported.find("<NOTICE>\r\n", at + 1))
        ++notices;
    EXPECT_EQ(notices, std::size(rows));
    // Accented site names are written back as single bytes, and the old frequency must be gone.
    for (const char* line : {"t_freq_assgn = 95.6\r\n", "t_site_name = BOUAK\xC9\r\n", "t_site_name = SAN-P\xC9" "DRO\r\n"})
        EXPECT_NE(exported.find(line), std::string::npos) << line;
    EXPECT_EQ(exported.find("t_freq_assgn = 95.5"), std::string::npos);
}

// Each database opened is listed from its first column, each column as wide as what it shows,
// whatever the grid showed of the database before.
TEST(MainWindow, EachDatabaseIsListedFromTheLeftWithColumnsFittingTheirContents)
{
    Window w;
    const std::string longRef = "t_adm_ref_id = F-REFERENCE-0123456789\n";
    // A small window makes the long columns overflow, so the grid can scroll sideways.
    w.window.resize(640, 400);
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    // The same wide notice is imported twice. After the first import the view is scrolled to its
    // right end, and the second must list from column 0 again.
    for (const char* name : {"first.txt", "second.txt"}) {
        w.prompter.picks = {w.write(name, noticeFile({"t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n" +
                                                          longRef + "t_site_name = A SITE WITH A LONG NAME\n"}))};
        child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
        ASSERT_TRUE(w.visible("NtcDataGrid")) << name;
        EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << name;
        // All columns but the last must be at least as wide as their contents ask.
        for (int column = 0; column + 1 < grid->model()->columnCount(); ++column)
            EXPECT_GE(grid->columnWidth(column), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column)) << name << " " << column;
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());  // the user looks right
        // The scroll must actually move, or the next import's return to 0 would prove nothing.
        ASSERT_GT(grid->horizontalScrollBar()->value(), 0) << name;
    }
    const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOT_DIR");
    // With OSTREL_SCREENSHOT_DIR set, the grid is scrolled back and the window saved as a picture.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        grid->horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        EXPECT_TRUE(w.window.grab().save(QDir(folder).filePath("OstrelStartup-grid.png")));
    }
}

// The grid fits its columns to their contents as the view's own delegate would: texts met again
// at many rows (fragments, intents, administrations) and texts of every length, over more rows
// than the view measures, give the very widths that the view gives with the plain delegate.
TEST(MainWindow, ColumnsFitTheirContentsAsThePlainDelegateFitsThem)
{
    // 1300 rows, more than the header's default resize precision of 1000 rows. Few repeated values
    // mix with lengths that cycle over 37 and 53 steps; site names, for instance, run 1 + 7i mod
    // 53 letters, so row 0 has 1 and row 1 has 8.
    std::vector<std::string> bodies;
    for (int i = 0; i < 1300; ++i)
        bodies.push_back(std::string("t_notice_type = ") + (i % 3 ? "T01" : "T02") + "\nt_action = " +
                         (i % 5 ? "ADD" : "MODIFY") + "\nt_fragment = " + (i % 2 ? "GE84" : "GE89") +
                         "\nt_adm_ref_id = R" + std::string(std::size_t(i % 37), 'W') + "\nt_freq_assgn = " +
                         std::to_string(88 + i % 400) + "." + std::to_string(i % 10) + "\nt_site_name = " +
                         std::string(std::size_t(1 + i * 7 % 53), i % 2 ? 'm' : 'i') + "\nt_long = +00" +
                         std::to_string(10000 + i) + "\nt_lat = +45" + std::to_string(1000 + i % 5000) + "\n");
    Window w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.prompter.picks = {w.write("many.txt", noticeFile(bodies))};
    // One Yes for each possible duplicate question, so all 1300 notices are stored.
    w.prompter.answers = std::deque<bool>(bodies.size(), true);
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    auto* grid = child<QTableView>(w.window, "NtcDataGrid");
    ASSERT_TRUE(w.visible("NtcDataGrid"));
    ASSERT_EQ(grid->model()->rowCount(), int(bodies.size()));
    // Widths the window chose with its own delegate.
    std::vector<int> fitted;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        fitted.push_back(grid->columnWidth(column));
    // The view does not own its delegates, so the grid's own delegate is put back before plain is
    // destroyed at the end of the scope.
    QStyledItemDelegate plain;
    QAbstractItemDelegate* own = grid->itemDelegate();
    grid->setItemDelegate(&plain);
    grid->resizeColumnsToContents();
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        EXPECT_EQ(fitted[std::size_t(column)], grid->columnWidth(column)) << "column " << column;
    grid->setItemDelegate(own);
}

// An import that a full disk stops half-way never says it wrote the notices successfully.
TEST(MainWindow, AnImportCutShortByAFullDiskSaysSoInTheStatusLine)
{
    std::vector<std::string> bodies;
    // 1200 notices with 200-character remarks, large enough for a small disk to fill partway
    // through the import.
    for (int i = 0; i < 1200; ++i)
        bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) +
                         "\nt_site_name = SITE " + std::to_string(i) + "\nt_remarks = " + std::string(200, 'r') + "\n");
    const std::string text = noticeFile(bodies);
    bool cut = false;
    // Tries disk sizes from the text plus 200 KiB up to below the text plus 2 MiB, in 100 KiB
    // steps, each on a fresh small file system. It stops at the first size whose import stops
    // partway.
    for (std::size_t size = text.size() + 200 * 1024; !cut && size < text.size() + 2048 * 1024; size += 100 * 1024) {
        testing_support::SmallFileSystem fs(size);
        // Mounting needs root; without it the whole test is skipped.
        if (!fs.mounted())
            GTEST_SKIP() << "mounting a small file system needs root";
        Window w;
        const auto file = fs.path() / "batch.txt";
        std::ofstream(file, std::ios::binary) << text;
        w.prompter.picks = {file.string()};
        child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
        const int listed = w.window.state().ntcCount;
        // A count of 0 means the disk could not take any notice, and 1200 that all of them fitted;
        // either way the next size is tried.
        if (listed == 0 || listed == 1200)
            continue;
        cut = true;
        // For example, with 700 notices stored, the line says the notices from No 701 on were not
        // stored and counts 700.
        EXPECT_EQ(w.text("TxtProcessingStatus").toStdString(),
                  "Written to the database, the notices from No " + std::to_string(listed + 1) +
                      " on not stored - Number of notices : " + std::to_string(listed));
        ASSERT_EQ(w.prompter.messages.size(), 1u);
        // An rfind starting at position 0 checks that the message begins with this text.
        EXPECT_EQ(w.prompter.messages[0].text.rfind("The import into " + (fs.path() / "batch.mdb").string() +
                                                        " was stopped because the database cannot be written",
                                                    0),
                  0u);
        w.window.close();
    }
    EXPECT_TRUE(cut) << "no size stopped the import half-way";
}

// The status line says the database was updated only when a notice was saved or deleted in the
// form; otherwise it keeps what it said before, its read-only marker too.
TEST(MainWindow, TheStatusLineSaysUpdatedOnlyAfterANoticeWasSavedOrDeleted)
{
    // Roomy rows run anywhere; ReadOnly and Full rows need the mounted small file system.
    enum class Disk { Roomy, ReadOnly, Full };
    const struct {
        const char* name;
        int row;  // the grid row picked with Return
        Disk disk;
        std::vector<const char*> clicks;  // the form's buttons clicked in turn, each question answered Yes
        const char* shown;                // a message that the clicks must have shown
        int updatedTo;                    // the notices the status line then counts; -1: it keeps its text
    } cases[] = {
        {"Return on a digital notice's row", 1, Disk::Roomy, {}, nullptr, -1},
        {"a form closed unchanged", 0, Disk::Roomy, {"Button_Reset"}, nullptr, -1},
        {"an update refused on a read-only database", 0, Disk::ReadOnly, {"Button_Next", "Button_Reset"},
         "is read-only. The notice cannot be saved.", -1},
        {"a delete refused on a read-only database", 0, Disk::ReadOnly, {"Button_Finish", "Button_Reset"},
         "is read-only. The notice cannot be deleted.", -1},
        {"a save that failed on a full disk", 0, Disk::Full, {"Button_Next", "Button_Reset"},
         "Failed to update the notice in the Database", -1},
        {"a saved notice", 0, Disk::Roomy, {"Button_Next", "Button_Reset"}, "sucessfully updated", 3},
        {"a deleted notice", 2, Disk::Roomy, {"Button_Finish"}, nullptr, 2},
    };
    // Three notices, a sound one, a DS1 one and a television one, in grid rows 0, 1 and 2.
    const std::string text =
        noticeFile({"t_notice_type = T01\nt_action = ADD\nt_freq_assgn = 98.5\n",
                    "t_notice_type = DS1\nt_action = ADD\nt_adm_ref_id = D1\nt_freq_assgn = 98.5\n",
                    "t_notice_type = T02\nt_action = ADD\nt_freq_assgn = 479.25\n"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file system is 16 MiB (16 << 20 bytes). Where it cannot be mounted, its path is a
        // plain folder, which is enough for the Roomy rows; the other rows are skipped by name.
        testing_support::SmallFileSystem fs(16 << 20);  // a plain folder where it cannot be mounted
        if (c.disk != Disk::Roomy && !fs.mounted()) {
            testing_support::skipRow(c.name, fs.why());
            continue;
        }
        Window w;
        const auto file = fs.path() / "batch.txt";
        std::ofstream(file, std::ios::binary) << text;
        w.prompter.picks = {file.string()};
        child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
        ASSERT_EQ(w.window.state().ntcCount, 3);
        if (c.disk == Disk::ReadOnly) {
            // The cancelled dialog closes the database, so the folder can be made read-only and
            // the database reopened from it.
            child<QAction>(w.window, "mnuFileOpenDB")->trigger();  // cancelled: the database closes
            ASSERT_TRUE(fs.makeReadOnly()) << fs.why();
            w.prompter.picks = {(fs.path() / "batch.mdb").string()};
            child<QAction>(w.window, "mnuFileOpenDB")->trigger();
        } else if (c.disk == Disk::Full) {
            // Leaves no free space, so the save that follows fails.
            fs.leaveFree(0);
        }
        const QString before = w.text("TxtProcessingStatus");
        // Before any form opens, the status line ends with the read-only marker or with the count
        // of 3.
        ASSERT_TRUE(before.endsWith(c.disk == Disk::ReadOnly ? "read-only: notices cannot be saved or deleted"
                                                             : "Number of notices : 3"))
            << before.toStdString();

        auto* grid = child<QTableView>(w.window, "NtcDataGrid");
        grid->setCurrentIndex(grid->model()->index(c.row, 0));
        const forms::ModalShow previous = forms::setModalShow([&](forms::NoticeForm& form) {
            // Each click gets a fresh Yes, and the loop stops once the form has unloaded, as it
            // does after Finish deletes.
            for (const char* button : c.clicks) {
                if (form.isUnloaded())
                    break;
                w.prompter.answers = {true};
                QTest::mouseClick(form.control<QPushButton>(button), Qt::LeftButton);
            }
        });
        // Clears earlier messages, so only those produced by this Return are searched.
        w.prompter.messages.clear();
        QTest::keyClick(grid, Qt::Key_Return);
        forms::setModalShow(previous);
        if (c.shown) {
            const auto& m = w.prompter.messages;
            EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](const auto& s) { return s.text.find(c.shown) != std::string::npos; }))
                << c.shown;
        }
        EXPECT_TRUE(w.visible("NtcDataGrid"));
        // Traced: a save keeps 3 notices and deleting row 2 leaves 2; every other row must keep
        // the text read before.
        EXPECT_EQ(w.text("TxtProcessingStatus").toStdString(),
                  c.updatedTo < 0 ? before.toStdString()
                                  : "Database was sucessfully updated - Number of notices : " + std::to_string(c.updatedTo));
        // No to the export question when closing.
        w.prompter.answers = {false};  // no export
        w.window.close();
    }
}

// An import that fits the disk with its write-ahead log, and a close that finds no room to fold
// the log into the database: File > Exit says so, and the database with its log holds every notice.
TEST(MainWindow, ExitOnADiskWithoutRoomToFoldTheLogSaysTheLogBelongsWithTheDatabase)
{
    // The disk size, 16 MiB, holds the whole import together with its write-ahead log.
    testing_support::SmallFileSystem fs(16 << 20);
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    std::vector<std::string> bodies;
    for (int i = 0; i < 1200; ++i)
        bodies.push_back("t_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88000 + i) +
                         "\nt_site_name = SITE " + std::to_string(i) + "\nt_remarks = " + std::string(200, 'r') + "\n");
    Window w;
    const auto file = fs.path() / "batch.txt";
    std::ofstream(file, std::ios::binary) << noticeFile(bodies);
    w.prompter.picks = {file.string()};
    child<QAction>(w.window, "mnuFileOpenTxt")->trigger();
    // All 1200 notices fit, in the database and its log together.
    ASSERT_EQ(w.text("TxtProcessingStatus"), "Written sucessfully to the database - Number of notices : 1200");
    ASSERT_TRUE(w.prompter.messages.empty());
    // Fills the disk, so Exit cannot fold the log into the database.
    fs.leaveFree(0);

    child<QAction>(w.window, "mnuFileExit")->trigger();
    EXPECT_FALSE(w.window.state().dbConnection.isOpen());
    // The expected text is built from the canonical path, the form of the path that the message
    // uses.
    const std::string mdb = std::filesystem::canonical(fs.path() / "batch.mdb").string();
    ASSERT_EQ(w.prompter.messages.size(), 1u);
    const auto& said = w.prompter.messages[0];
    // The message is a warning, under the application title and with the warning icon.
    EXPECT_EQ(said.title, platform::kAppTitle);
    EXPECT_EQ(said.icon, platform::Icon::Warning);
    EXPECT_TRUE(said.text.starts_with("The database " + mdb + " could not be closed into one file: ")) << said.text;
    EXPECT_NE(said.text.find("Its latest changes are in " + mdb + "-wal, which belongs with it"), std::string::npos);
    EXPECT_NE(said.text.find("Free at least "), std::string::npos);

    // The two files, copied together, hold every notice.
    TempDir copy;
    // Copies both files together to roomy space and opens them there; the copy must count all 1200
    // notices by site name.
    std::filesystem::copy_file(mdb, copy.path() / "batch.mdb");
    std::filesystem::copy_file(mdb + "-wal", copy.path() / "batch.mdb-wal");
    db::Connection conn;
    ASSERT_TRUE(conn.open((copy.path() / "batch.mdb").string()));
    db::Statement st(conn, "SELECT count(*) FROM fmtv_terra WHERE site_name LIKE 'SITE %'");
    ASSERT_EQ(st.step(), db::Step::Row);
    EXPECT_EQ(st.integer(0), 1200);
}
