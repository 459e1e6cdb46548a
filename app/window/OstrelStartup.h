#pragma once

#include "app/core/AppState.h"
#include "platform/Report.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace platform { class Prompter; }

namespace app {

class GridCellDelegate;
class NoticeGridModel;

// The main window: menus, the input file box, the status box and the notice grid. It owns
// the application state.
class OstrelStartup : public QMainWindow, public StatusLine {
public:
    OstrelStartup(platform::Prompter& prompter, std::filesystem::path templateFile, QWidget* parent = nullptr);
    ~OstrelStartup() override;

    AppState& state() { return m_state; }

    void setStatus(const std::string& text) override;
    std::string status() const override;

    /// File > OpenTxt: leaves the database, then imports the notice file its dialog returns.
    void mnuFileOpenTxt_Click();
    /// File > OpenDB: leaves the database, then opens the database its dialog returns.
    void mnuFileOpenDB_Click();
    /// What File > OpenTxt does with the file its dialog returned, with every question and
    /// message of the import: `path` imported into a new database named after it, which is then
    /// listed. The database open before is to have been left.
    void openTxtFile(const std::string& path);
    /// What File > OpenDB does with the file its dialog returned: the database at `path` opened
    /// and listed, or a box saying why it cannot be. The database open before is to have been
    /// left.
    void openDbFile(const std::string& path);
    void mnuFileExit_Click();
    /// Leaves the database as Exit does, but asks nothing and shows no message box: the desktop
    /// session or the process is ending and nobody may be there to answer. What closing has to
    /// say (a log that could not be folded into the file) goes to standard error.
    void leaveDatabaseUnasked();
    /// The desktop session asks its programs to save (the first step of a logout, which may yet
    /// be cancelled): the database file alone is made to hold every save, and stays open. False,
    /// said on standard error, when the save has to wait: a change stays open until a question on
    /// the screen is answered. (A log that finds no room on the disk holds the saves: true.)
    [[nodiscard]] bool saveForSession();
    /// The program is to end (a signal, the end of the session): leaves the database unasked and
    /// then calls `then`, at once or, during an import, once the import has stopped; a question
    /// the import is asking is closed.
    void endUnasked(std::function<void()> then);
    /// At an exit that no event loop sees (the display gone): stops an import under way as a
    /// signal does, saying so on standard error, and closes the database as
    /// leaveDatabaseUnasked does, touching no widget.
    void closeDatabaseAtExit();
    /// Sets the language (0 English, 1 French, 2 Spanish) and the menus' captions.
    void setLanguage(Language language);
    /// Lists the open database's notices in the grid and rebuilds the notice list. When the
    /// notices cannot be listed: says why, closes the database and hides the grid; false.
    bool fillNtcGrid();
    /// Fills the grid with a database just opened, its columns fitted to their contents and
    /// shown from the start; false when it cannot be filled.
    bool listNewDatabase();
    /// A grid row was picked (double-click or Enter).
    void onRowPicked();
    /// Tells what comes after the step that asked for it has returned (the viewer of an import's
    /// report failed) in a box over whatever is up then; once the program is being ended, on
    /// standard error, as is a box the end closed unread.
    void tellLater(const platform::Message& m);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void leaveDatabase();
    /// Closes the database, saying through `report` what closing has to say, and empties the grid.
    void closeDatabase(platform::Report& report);
    /// The window names no database, as at its start: the file box, its label and the status
    /// line hidden and empty.
    void showNoDatabase();
    /// The file box and its label shown, the box saying `text`.
    void showFileName(const std::string& text);
    /// Whether the program is being ended: a signal came, or the end waits for an import.
    bool ending() const;
    /// The boxes of tellLater up now go to standard error: the end closes them unread.
    void tellLateBoxesUnread();

    platform::Prompter& m_prompter;
    std::filesystem::path m_templateFile;
    AppState m_state;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuPref = nullptr;
    QMenu* m_mnuPrefLang = nullptr;
    QAction* m_langActions[kLanguages] = {};
    QLabel* m_lblInput = nullptr;
    QLineEdit* m_txtFileName = nullptr;
    QLineEdit* m_txtStatus = nullptr;
    QTableView* m_grid = nullptr;
    NoticeGridModel* m_model = nullptr;
    GridCellDelegate* m_cells = nullptr;
    QElapsedTimer m_lastPaint;
    bool m_importing = false;
    bool m_saveWaits = false;  // a request to save came while an import's change was open
    std::function<void()> m_ending;  // what endUnasked is to call once the import stops
    std::function<std::string()> m_stopImport;  // set by an import under way
    std::vector<platform::Message> m_lateBoxes;  // shown now by tellLater, innermost last
};

/// The caption of the main window.
inline constexpr const char* kMainCaption = kVersionText;

}  // namespace app
