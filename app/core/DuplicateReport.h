#pragma once

#include "notice/NoticeFileOutput.h"
#include "platform/SystemInfo.h"

#include <string>

namespace app {

/// "<database>_duplicat_report_<y><m><d>-<h><m><s>.txt" (no leading zeros) beside the database,
/// with "_2", "_3" added when such a file exists.
std::string duplicateReportName(const std::string& database, const platform::DateTime& when);

// The report of an import: its duplicates, the notices it could not check or store and the lines
// the reader refused. Written beside the database under a name of its own and kept only when it
// has something to say beyond its heading.
class DuplicateReport {
public:
    /// Starts the report of the import into `database` begun at `when`, with its heading; false
    /// with `error` when its folder cannot take it, its lines then going nowhere.
    [[nodiscard]] bool open(const std::string& database, const platform::DateTime& when, const std::string& caption,
                            const std::string& user, std::string& error);
    void line(const std::string& text);
    /// A reader's refusals: one line per entry.
    void refusals(const std::string& entries);

    enum class Kept { Nothing, Kept, Failed };
    /// Puts a report that has something to say in place, under the next free name where a file
    /// took its name meanwhile: Kept; Failed with `error`; Nothing when it had nothing to say or
    /// could not be started. Any other report is dropped.
    Kept keep(std::string& error);
    /// Whether keep() was asked.
    bool finished() const { return m_finished; }
    /// Where it is once kept.
    const std::string& path() const { return m_out.path(); }

private:
    notice::NoticeFileOutput m_out;
    std::string m_database;
    platform::DateTime m_when{};
    bool m_open = false;
    bool m_written = false;
    bool m_finished = false;
};

}  // namespace app
