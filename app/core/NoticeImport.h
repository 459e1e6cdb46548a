#pragma once

#include "app/core/AppState.h"
#include "platform/Report.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform { class Prompter; }

// File > OpenTxt after the file was chosen: a new database named after the file, every notice
// read, looked up for duplicates and stored, and the report of duplicates and refused lines.
namespace app {

struct ImportOptions {
    std::string caption;                   // the main window's caption, for the report
    std::filesystem::path templateFile;    // the template database beside the program
    std::chrono::milliseconds batchTime{500};  // a batch commits at the latest after this long
    /// Asked after each notice and each question: true when the program is being ended. The
    /// import then stops, keeps what it stored and asks and shows nothing more.
    std::function<bool()> ended{};
    /// Where what the import would still show goes once the program is being ended, when nobody
    /// may be there to read a box; nothing is said when it is null.
    platform::Report* whenEnded = nullptr;
    /// Where what comes after the import has returned goes (the viewer of its report failed); it
    /// must own what it needs. The prompter shows it when it is null.
    platform::Report::Show later{};
    /// Where the import puts, while it runs, what stops it at an exit that never returns to it
    /// (the display gone while a question waits): it ends as a stop does, keeping what it stored
    /// and writing its report whole without showing it, or, before the database is made, lets go
    /// of its lock. Gives what ImportResult::stopped would say.
    std::function<std::string()>* stopAtExit = nullptr;
};

/// The database made for a notice file: its own name with ".mdb" ("/a/v1.2/b.txt" → "/a/v1.2/b.mdb").
std::string databaseNameFor(const std::string& textFile);

/// Opens the file in the text viewer, or tells where it is when no viewer starts or the
/// viewer fails, which comes from the event loop after this returned: through `notShown`
/// when given, else in a box.
void showInNotepad(const std::string& file, const std::string& message, platform::Prompter& prompter,
                   const platform::Report::Show& notShown = {});

// What an import did: whether a database was made and opened, and how many of the file's
// notices it could not store, which the import has said in a message of its own. An import that
// the database's files stopped (a full disk) gives in `cutAt` the notice from which on it stored
// none. An import stopped because the program was ended says so in `stopped`, which the report
// holds too: which notices of the file were not stored, and whether it replaced an earlier database.
struct ImportResult {
    bool opened = false;
    int notStored = 0;
    std::int32_t cutAt = 0;
    std::string stopped;
    explicit operator bool() const { return opened; }
};

/// Imports `textFile` into a new database; when one was made it is open in `state`. Not opened,
/// after one message and with no database open, when nothing was imported.
ImportResult importTextFile(const std::string& textFile, AppState& state, StatusLine& status,
                            platform::Prompter& prompter, const ImportOptions& options);

}  // namespace app
