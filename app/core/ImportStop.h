#pragma once

#include "platform/Prompter.h"
#include "platform/Report.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ImportOptions;

/// Notice numbers in increasing order, runs of three or more shortened: "3, 7 to 12, 14, 15".
std::string noticeRuns(std::vector<std::int32_t> numbers);

// The end of the program as an import meets it. The import asks it whether the program is being
// ended, tells it what it is doing and where it stopped, and shows every box through it: once the
// program is being ended nothing more is asked or shown, and what a box says, or said unread when
// the end closed it, goes where the options say. An exit that never returns to the import (the
// display gone at a box) reaches it through the hook this puts where the options say.
class ImportStop {
public:
    /// What the import is doing, which decides where an exit stops it: reading the file (a
    /// question about the notice read), storing a notice (a question inside its store), telling
    /// what storing said (the notice dealt with), closing after the last notice.
    enum class Step { Reading, Storing, Telling, Closing };

    ImportStop(const ImportOptions& options, platform::Prompter& prompter);
    /// Puts back what the options' hook held before.
    ~ImportStop();
    ImportStop(const ImportStop&) = delete;
    ImportStop& operator=(const ImportStop&) = delete;

    /// What stops the import at an exit that never returns to it, giving its stop line; nothing
    /// when null.
    void onExit(std::function<std::string()> stop) { m_onExit = std::move(stop); }

    /// Whether the program is being ended: a signal, the end of the session, an exit.
    bool ending() const;
    /// The exit that never returns to the import has come after its last notice.
    void exiting() { m_exiting = true; }

    void now(Step step) { m_step = step; }
    Step step() const { return m_step; }

    /// The import stops at notice `n` of the file, the program being ended: it and those after
    /// it are not stored.
    void stopAt(std::int32_t n) { m_at = n; }
    /// The import stops because the database's files take no more writes, for `cause` (the
    /// engine's words): from notice `n` on nothing is stored. A stop at an earlier notice stays.
    void filesFailed(std::int32_t n, std::string cause);
    std::int32_t at() const { return m_at; }
    bool stopped() const { return m_at != 0; }
    /// Whether the database's files stopped it, rather than the end of the program.
    bool byFiles() const { return !m_cause.empty(); }
    /// What the import says of its stop in its report and on leaving: why it stopped, how many
    /// notices it `stored` (said where its files stopped it), that those from the stop on and
    /// the earlier ones of `notStored` were not, and whether it had replaced a database.
    std::string line(const std::string& database, bool replaced, const std::vector<std::int32_t>& notStored,
                     int stored) const;

    /// A message box; once the program is being ended, and for a box the end closed unread, what
    /// it says goes where the options say.
    void tell(const platform::Message& m);
    /// A Yes/No question; nothing when the end closed it, which is no answer.
    std::optional<bool> ask(const std::string& text, const std::string& title,
                            platform::Prompter::Default byDefault = platform::Prompter::Default::Yes);
    /// At an exit after the last notice: the box up now was closed unread.
    void tellBoxUp();

private:
    void tellUnasked(const platform::Message& m) const;

    const ImportOptions& m_options;
    platform::Prompter& m_prompter;
    std::function<std::string()> m_onExit;
    std::function<std::string()> m_before;  // what the options' hook held before
    Step m_step = Step::Reading;
    std::int32_t m_at = 0;
    std::string m_cause;  // why the database's files stopped it
    bool m_exiting = false;
    std::optional<platform::Message> m_boxUp;
};

}  // namespace app
