/*
 * Builds the main window and carries out what its menus, its grid and the program's end ask of the
 * open database. Opening a file first leaves the current database, then imports or opens the new
 * one, lists its notices through fillNtcGrid and listNewDatabase, and reports on the status line.
 * Picking a row opens that notice's forms and then refills the grid. The end comes through
 * endUnasked, saveForSession, leaveDatabaseUnasked or closeDatabaseAtExit, which ask nothing and
 * write to standard error. While an import runs, endUnasked keeps its callback in m_ending, and
 * openTxtFile runs it once the import returns.
 */
#include "app/window/OstrelStartup.h"

#include "app/core/NoticeExport.h"
#include "app/window/GridCellDelegate.h"
#include "app/window/NoticeGridModel.h"
#include "app/core/NoticeImport.h"
#include "database/DbConnection.h"
#include "database/NoticeOperation.h"
#include "forms/NoticeWorkflows.h"
#include "platform/Prompter.h"
#include "platform/qt/EndSignals.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>

#include <cstdio>
#include <utility>

namespace app {
namespace {

// setStatus forces a repaint only when this much time has passed since its last one: a status set
// 20 ms after a repaint is painted with the next ordinary paint, not at once.
constexpr int kRepaintMs = 50;  // long steps repaint their status at most this often
constexpr const char* kOpenTxtFilter = "Text Files (*.txt)|*.txt|Updated Files (*.upd)|*.upd";
constexpr const char* kOpenDbFilter = "Microsoft Access Database (*.mdb)|*.mdb|";

// What is said when nobody may be there to read a box: on standard error.
platform::Report toStandardError()
{
    // A message titled "Import" with the text "Stopped" is written as the line "Import: Stopped".
    return platform::Report(
        [](const platform::Message& m) { std::fprintf(stderr, "%s: %s\n", m.title.c_str(), m.text.c_str()); }, {});
}

// An import stopped because the program was ended says so where nobody may read a box.
void tellStopped(const std::string& stopped)
{
    // An empty string means the import was not stopped, and nothing is written.
    if (!stopped.empty())
        toStandardError().message(stopped, platform::kAppTitle, platform::Icon::Warning);
}

}  // namespace

OstrelStartup::OstrelStartup(platform::Prompter& prompter, std::filesystem::path templateFile, QWidget* parent)
    : QMainWindow(parent), m_prompter(prompter), m_templateFile(std::move(templateFile))
{
    setObjectName("OstrelStartup");
    setWindowTitle(kMainCaption);
    resize(1000, 640);

    // Row 0 holds the label and the file box; row 1 holds the status box and row 2 the grid, each
    // across both columns. Only row 2 stretches with the window.
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    m_lblInput = new QLabel("Input", central);
    m_lblInput->setObjectName("LblInputTxt");
    m_txtFileName = new QLineEdit(central);
    m_txtFileName->setObjectName("TxtFileName");
    m_txtFileName->setReadOnly(true);
    m_txtStatus = new QLineEdit(central);
    m_txtStatus->setObjectName("TxtProcessingStatus");
    m_txtStatus->setReadOnly(true);
    m_grid = new QTableView(central);
    m_grid->setObjectName("NtcDataGrid");
    // The model belongs to the window and the delegate to the grid, so Qt deletes each of them
    // with its parent.
    m_model = new NoticeGridModel(this);
    m_grid->setModel(m_model);
    m_cells = new GridCellDelegate(m_grid);
    m_grid->setItemDelegate(m_cells);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter turn Return and Enter on the grid into a picked row, as a double-click
    // does.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { onRowPicked(); });
    layout->addWidget(m_lblInput, 0, 0);
    layout->addWidget(m_txtFileName, 0, 1);
    layout->addWidget(m_txtStatus, 1, 0, 1, 2);
    layout->addWidget(m_grid, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    setCentralWidget(central);
    buildMenus();

    m_state.programMode = 1;
    // This has to come after buildMenus: setLanguage checks m_langActions and finds the menus by
    // their object names, and none of these exist before.
    setLanguage(Language::English);
    m_state.dbChanged = false;
    m_grid->hide();
    showNoDatabase();
    // Starts the clock that setStatus measures its repaint interval from.
    m_lastPaint.start();
}

OstrelStartup::~OstrelStartup() = default;

void OstrelStartup::buildMenus()
{
    m_mnuFile = menuBar()->addMenu("File");
    m_mnuFile->setObjectName("mnuFile");
    // Each caption also forms the item's object name: "mnuFile" with "OpenTxt" gives
    // "mnuFileOpenTxt", the name by which setLanguage finds the item to retitle.
    const std::pair<const char*, void (OstrelStartup::*)()> fileItems[] = {
        {"OpenTxt", &OstrelStartup::mnuFileOpenTxt_Click},
        {"OpenDB", &OstrelStartup::mnuFileOpenDB_Click},
        {"Exit", &OstrelStartup::mnuFileExit_Click},
    };
    for (const auto& [caption, handler] : fileItems) {
        QAction* action = m_mnuFile->addAction(caption);
        action->setObjectName(QString("mnuFile") + caption);
        connect(action, &QAction::triggered, this, handler);
    }

    m_mnuPref = menuBar()->addMenu("Preferences");
    m_mnuPref->setObjectName("mnuPref");
    m_mnuPrefLang = m_mnuPref->addMenu("Language");
    m_mnuPrefLang->setObjectName("mnuPrefLang");
    // Entry id belongs to Language(id); setLanguage checks m_langActions by the same index.
    const char* names[kLanguages] = {"mnuPrefLangE", "mnuPrefLangF", "mnuPrefLangS"};
    for (std::size_t id = 0; id < kLanguages; ++id) {
        QAction* action = m_mnuPrefLang->addAction(textFor(menuTexts(), names[id], Language::English));
        action->setObjectName(names[id]);
        action->setCheckable(true);
        const auto language = Language(id);
        // The language is captured by value, so each action sets the language of its own entry.
        connect(action, &QAction::triggered, this, [this, language] { setLanguage(language); });
        m_langActions[id] = action;
    }
}

// Checks only the chosen language's action, then retitles each named text. A QMenu of that name is
// tried first, then a QAction; a name matching neither is skipped.
void OstrelStartup::setLanguage(Language language)
{
    m_state.language = language;
    for (std::size_t i = 0; i < kLanguages; ++i)
        m_langActions[i]->setChecked(Language(i) == language);
    for (const Text& t : menuTexts()) {
        const QString name = QString::fromUtf8(t.name.data(), qsizetype(t.name.size()));
        // words holds one text per language, indexed by the language's value.
        const QString words = QString::fromUtf8(t.words[std::size_t(language)]);
        if (auto* menu = findChild<QMenu*>(name))
            menu->setTitle(words);
        else if (auto* action = findChild<QAction*>(name))
            action->setText(words);
    }
}

// The text is set at once. The repaint is forced only after kRepaintMs, so frequent calls from a
// long step do not each pay for a repaint.
void OstrelStartup::setStatus(const std::string& text)
{
    m_txtStatus->setText(QString::fromStdString(text));
    m_txtStatus->show();
    if (m_lastPaint.elapsed() >= kRepaintMs) {
        repaint();
        m_lastPaint.restart();
    }
}

std::string OstrelStartup::status() const
{
    return m_txtStatus->text().toStdString();
}

// A changed database is first offered through offerElectFile, which asks the user; closing then
// reports through the prompter's boxes.
void OstrelStartup::leaveDatabase()
{
    if (m_state.dbChanged)
        offerElectFile(m_state, *this, m_prompter);
    closeDatabase(m_prompter.report());
}

void OstrelStartup::leaveDatabaseUnasked()
{
    // Closes as leaveDatabase does, but dbChanged is cleared so nothing is asked, and the reports
    // go to standard error.
    platform::Report report = toStandardError();
    m_state.dbChanged = false;  // its export is not offered
    closeDatabase(report);
}

// When a transaction is open, this returns false and sets m_saveWaits; openTxtFile then runs the
// save once the import returns, unless the program is ending.
bool OstrelStartup::saveForSession()
{
    platform::Report report = toStandardError();
    // A store that asks a question (an import's "Duplicate ContourID") holds its change open
    // until the answer, and nothing can be folded in before it ends.
    if (m_state.dbConnection.inTransaction()) {
        report.message("The database " + m_state.dbConnection.path() +
                           " was not saved for the end of the session: a change to it stays open until the "
                           "question on the screen is answered, and the save waits for that answer.",
                       platform::kAppTitle, platform::Icon::Warning);
        m_saveWaits = true;
        return false;
    }
    (void)database::foldLogIn(m_state.dbConnection, report);
    // Returns true whatever foldLogIn returned; what it reports goes to standard error.
    return true;
}

// While an end waits for an import, only the first `then` is kept. After the import, openTxtFile
// calls this again with the stored callback, and m_ending, empty by then, takes it back. With
// m_importing false, the database is then left and the callback runs.
void OstrelStartup::endUnasked(std::function<void()> then)
{
    if (!m_ending)
        m_ending = std::move(then);
    if (m_importing) {
        // Not the user's answer: the import sees that the program is ending. A box shown over its
        // question (a viewer that failed meanwhile) is closed with it.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(shown); box && box->isVisible() && box->isModal())
                box->reject();
        return;
    }
    tellLateBoxesUnread();
    leaveDatabaseUnasked();
    // m_ending is emptied before the call, because the callback may end the process and never
    // return.
    std::exchange(m_ending, {})();
}

bool OstrelStartup::ending() const
{
    // True while an end waits in m_ending, or once EndSignals has seen a signal.
    return m_ending || platform::EndSignals::received();
}

// The message is recorded before its box shows. If the end comes while the box is up, the list
// goes to standard error, so the pop is guarded: tellLateBoxesUnread may already have emptied it.
// Nested calls each pop their own entry, innermost last.
void OstrelStartup::tellLater(const platform::Message& m)
{
    if (ending()) {
        toStandardError().message(m.text, m.title, m.icon);
        return;
    }
    m_lateBoxes.push_back(m);
    m_prompter.message(m.text, m.title, m.icon);
    if (ending())
        tellLateBoxesUnread();
    if (!m_lateBoxes.empty())
        m_lateBoxes.pop_back();
}

void OstrelStartup::tellLateBoxesUnread()
{
    // exchange empties the list before writing, so a later call does not write the same boxes
    // again.
    for (const platform::Message& m : std::exchange(m_lateBoxes, {}))
        toStandardError().message(m.text, m.title, m.icon);
}

// m_stopImport is exchanged out, so the import is stopped at most once, and any words it returns
// go to standard error. Only the file is closed.
void OstrelStartup::closeDatabaseAtExit()
{
    if (m_stopImport)
        tellStopped(std::exchange(m_stopImport, {})());
    tellLateBoxesUnread();
    platform::Report report = toStandardError();
    database::closeDB(m_state.dbConnection, report);
}

void OstrelStartup::closeDatabase(platform::Report& report)
{
    // The file first: the widgets may need a display that has gone.
    database::closeDB(m_state.dbConnection, report);
    // Then the window: the grid is emptied, the notice index is rebuilt empty, and the boxes are
    // hidden.
    m_grid->hide();
    m_model->setRows({});
    buildNtcIndex(m_state, {});
    showNoDatabase();
}

void OstrelStartup::showNoDatabase()
{
    m_lblInput->hide();
    m_txtFileName->hide();
    m_txtFileName->clear();
    m_txtStatus->hide();
    m_txtStatus->clear();
}

void OstrelStartup::showFileName(const std::string& text)
{
    m_txtFileName->setText(QString::fromStdString(text));
    m_lblInput->show();
    m_txtFileName->show();
}

void OstrelStartup::mnuFileOpenTxt_Click()
{
    // The database is left before the dialog opens, so it stays closed when the dialog is
    // cancelled.
    leaveDatabase();
    if (const auto path = m_prompter.pickOpenFile(kOpenTxtFilter))
        openTxtFile(*path);
}

void OstrelStartup::mnuFileOpenDB_Click()
{
    leaveDatabase();
    if (const auto path = m_prompter.pickOpenFile(kOpenDbFilter))
        openDbFile(*path);
}

void OstrelStartup::openTxtFile(const std::string& path)
{
    // The file name is shown and painted before the import, which may take long.
    m_state.dbFileName = path;
    showFileName(path);
    repaint();
    ImportOptions options;
    options.caption = kMainCaption;
    options.templateFile = m_templateFile;
    // The import polls this to learn that the program is ending.
    options.ended = [this] { return ending(); };
    platform::Report unasked = toStandardError();
    // Points to a local report, so it is valid only until importTextFile returns.
    options.whenEnded = &unasked;
    // Comes from the event loop, perhaps once this window is gone.
    options.later = [window = QPointer<OstrelStartup>(this)](const platform::Message& m) {
        if (window)
            window->tellLater(m);
        else
            toStandardError().message(m.text, m.title, m.icon);
    };
    // Lets closeDatabaseAtExit stop the import while it runs.
    options.stopAtExit = &m_stopImport;
    // Set only around the call, so that endUnasked defers the end while the import runs.
    m_importing = true;
    const ImportResult imported = importTextFile(path, m_state, *this, m_prompter, options);
    m_importing = false;
    tellStopped(imported.stopped);
    // A save that saveForSession deferred runs now, except when an end is pending, since the end
    // leaves the database anyway.
    if (std::exchange(m_saveWaits, false) && !m_ending)
        (void)saveForSession();  // the save that waited for the question's answer
    if (m_ending) {
        // Runs the end that waited for the import, as endUnasked describes.
        endUnasked(std::exchange(m_ending, {}));
        return;
    }
    if (!imported.stopped.empty())
        return;  // the signal that stopped it is acted on next
    // A failed import closes its database, with closeDB reporting through the prompter.
    if (!imported) {
        database::closeDB(m_state.dbConnection, m_prompter.report());
        showNoDatabase();
        return;
    }
    // Prefixes the path already shown, giving for example "TEXT FILE : notices.txt".
    m_txtFileName->setText("TEXT FILE : " + m_txtFileName->text());
    if (!listNewDatabase())
        return;
    const std::string count = " - Number of notices : " + std::to_string(m_state.ntcCount);
    // cutAt takes precedence over notStored. With cutAt 120, the status reads "Written to the
    // database, the notices from No 120 on not stored - Number of notices : " followed by
    // ntcCount.
    if (imported.cutAt > 0)
        setStatus("Written to the database, the notices from No " + std::to_string(imported.cutAt) + " on not stored" +
                  count);
    else if (imported.notStored > 0)
        setStatus("Written to the database, " + std::to_string(imported.notStored) + " notices not stored" + count);
    else
        setStatus("Written sucessfully to the database" + count);
}

void OstrelStartup::openDbFile(const std::string& path)
{
    // The path is shown before opening; a failed open hides it again through showNoDatabase.
    m_state.dbFileName = path;
    showFileName("DATABASE FILE: " + path);
    repaint();
    if (!database::OpenDB(path, m_state.dbConnection, m_prompter.report())) {
        showNoDatabase();
        return;
    }
    if (!listNewDatabase())
        return;
    setStatus("Sucessfully opened the database - Number of notices : " + std::to_string(m_state.ntcCount) +
              (m_state.dbConnection.readOnly() ? " - read-only: notices cannot be saved or deleted" : ""));
}

void OstrelStartup::mnuFileExit_Click()
{
    // close() sends the close event, so Exit leaves the database through closeEvent.
    close();
}

void OstrelStartup::closeEvent(QCloseEvent* event)
{
    leaveDatabase();
    // The event is always accepted: the database is left whatever the user answered.
    event->accept();
}

bool OstrelStartup::fillNtcGrid()
{
    GridRows rows;
    const bool listed = loadGridRows(m_state.dbConnection, rows);
    // On failure the rows are emptied, so the notice index, the model and the hidden grid all
    // agree on no rows.
    if (!listed) {
        database::reportDbErr(m_state.dbConnection, "fillNtcGrid", m_prompter.report());
        database::closeDB(m_state.dbConnection, m_prompter.report());
        rows.clear();
        showNoDatabase();
    }
    // The index is rebuilt from the same rows that the model shows.
    buildNtcIndex(m_state, rows);
    m_model->setRows(std::move(rows));  // moved, not copied: a large database has many cells
    m_grid->setVisible(listed);
    return listed;
}

// forget comes before resizeColumnsToContents, which asks the delegate's sizeHint for each cell,
// so no size cached for the previous database is used.
bool OstrelStartup::listNewDatabase()
{
    if (!fillNtcGrid())
        return false;
    // Another database's notices: columns fit what they show, from the first row and column.
    m_cells->forget();
    m_grid->resizeColumnsToContents();
    m_grid->scrollToTop();
    m_grid->horizontalScrollBar()->setValue(0);
    return true;
}

void OstrelStartup::onRowPicked()
{
    // An empty model answers with a box instead of reading a notice.
    if (m_model->rowCount() < 1) {
        m_prompter.message("No notices in the database", "Database is Empty", platform::Icon::Information);
        return;
    }
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The key is the integer in column 0 of the picked row.
    m_state.currentTerrakey = m_model->index(current.row(), 0).data().toInt();
    // The grid stays hidden while the notice is read and its forms are open; fillNtcGrid shows it
    // again.
    m_grid->hide();
    const std::string before = status();  // what stays said unless a notice is saved or deleted
    setStatus("Reading the selected notice from database");
    repaint();
    m_state.currentNtcIndex = findNtcKeyIndex(m_state, m_state.currentTerrakey);
    // A key missing from the index means the index and the grid disagree, so both are rebuilt from
    // the database before the box is shown.
    if (m_state.currentNtcIndex == kNotFound) {
        if (!fillNtcGrid())
            return;
        setStatus(before);
        m_prompter.message("Index list corrupted", "Index error", platform::Icon::Information);
        return;
    }
    forms::NoticeSession session{m_state, m_prompter, {}};
    forms::openSelectedNtc(session, m_state.currentTerrakey, m_state.currentNtcIndex);
    // The grid is refilled whether or not the forms changed anything, since a notice may have been
    // saved or deleted.
    if (!fillNtcGrid())
        return;
    // A positive session.changed reports the update; otherwise the status from before the pick
    // comes back.
    if (session.changed > 0)
        setStatus("Database was sucessfully updated - Number of notices : " + std::to_string(m_state.ntcCount));
    else
        setStatus(before);
}

bool OstrelStartup::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the grid are consumed; every other event goes on to QMainWindow.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onRowPicked();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace app
