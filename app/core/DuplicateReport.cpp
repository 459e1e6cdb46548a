/*
 * Names, starts, fills and keeps the report of one import beside its database. open first removes
 * leftover drafts in the database's folder whose names isReportName accepts for this database's
 * stem. It then opens a draft under the name duplicateReportName gives and writes the heading.
 * Only line and refusals mark the report as written, so a report holding just its heading is never
 * kept. keep commits a written report, moving it to the next free name when a file took its name
 * meanwhile, and abandons the draft otherwise.
 */
#include "app/core/DuplicateReport.h"

#include "notice/FieldUtils.h"
#include "platform/FileDraft.h"
#include "platform/SystemInfo.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {
namespace {

constexpr std::string_view kReportMark = "_duplicat_report_";
constexpr std::string_view kReportExtension = ".txt";

// Takes the digits `text` starts with; false when it starts with none.
bool skipDigits(std::string_view& text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    text.remove_prefix(n);
    return n > 0;
}

// Whether duplicateReportName can give `name` to a report of the database whose file name
// without its extension is `stem`: "<stem>_duplicat_report_<date>-<time>[_<n>].txt".
bool isReportName(std::string_view name, std::string_view stem)
{
    if (!name.starts_with(stem))
        return false;
    name.remove_prefix(stem.size());
    if (!name.starts_with(kReportMark) || !name.ends_with(kReportExtension))
        return false;
    name.remove_prefix(kReportMark.size());
    name.remove_suffix(kReportExtension.size());
    if (!skipDigits(name) || !name.starts_with('-'))
        return false;
    name.remove_prefix(1);
    if (!skipDigits(name))
        return false;
    // The counter suffix is optional: the remainder "123-45_2" passes as digits, '-', digits, '_',
    // digits, with nothing left after them.
    if (name.starts_with('_')) {
        name.remove_prefix(1);
        if (!skipDigits(name))
            return false;
    }
    return name.empty();
}

}  // namespace

std::string duplicateReportName(const std::string& database, const platform::DateTime& t)
{
    namespace fs = std::filesystem;
    // The path keeps its folder, so the report lands beside the database. The date and time fields
    // are joined without padding, so month 3 and day 9 add "39".
    const std::string stem = fs::path(database).replace_extension().string() + std::string(kReportMark) +
                             std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) + "-" +
                             std::to_string(t.hour) + std::to_string(t.minute) + std::to_string(t.second);
    std::string name = stem + std::string(kReportExtension);
    std::error_code ec;
    // The counter starts at 2, so the first clash gives "<stem>_2.txt". symlink_status counts a
    // link or folder of that name as taken too. With the error_code, a status error makes exists
    // false and ends the loop instead of throwing.
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n)  // a folder of that name too
        name = stem + "_" + std::to_string(n) + std::string(kReportExtension);
    return name;
}

bool DuplicateReport::open(const std::string& database, const platform::DateTime& when, const std::string& caption,
                           const std::string& user, std::string& error)
{
    m_database = database;
    m_when = when;
    // What imports into this database killed before they kept their report left.
    const std::filesystem::path file(database);
    const std::string stem = std::filesystem::path(file).replace_extension().filename().string();
    platform::FileDraft::removeLeftovers(file.parent_path().string(),
                                         [&](std::string_view name) { return isReportName(name, stem); });
    m_open = m_out.open(duplicateReportName(database, when), error);
    m_out.writeLine("The report of duplicate notices in " + database);
    m_out.writeLine("with " + caption);
    m_out.writeLine("On " + platform::shortDate(when) + " -  " + platform::shortTime(when) + " by " + user);
    m_out.writeLine(" ");
    return m_open;
}

void DuplicateReport::line(const std::string& text)
{
    m_out.writeLine(text);
    m_written = true;
}

void DuplicateReport::refusals(const std::string& entries)
{
    std::size_t start = 0;
    while (start < entries.size()) {
        // Entries are separated by CRLF, and text after the last CRLF is the final entry. Entries
        // that trim to nothing add no line and do not mark the report written.
        std::size_t end = entries.find("\r\n", start);
        if (end == std::string::npos)
            end = entries.size();
        const std::string text = notice::trimValue(entries.substr(start, end - start));
        if (!text.empty())
            line(text);
        start = end + 2;
    }
}

DuplicateReport::Kept DuplicateReport::keep(std::string& error)
{
    m_finished = true;
    bool taken = false;
    // Short-circuits, so no commit is tried for a report never opened or holding only its heading.
    // `taken` tells that the name was taken meanwhile.
    bool committed = m_open && m_written && m_out.commit(error, false, &taken);
    for (int tries = 0; !committed && taken && tries < 100; ++tries) {
        m_out.retarget(duplicateReportName(m_database, m_when));
        committed = m_out.commit(error, false, &taken);
    }
    if (committed)
        return Kept::Kept;
    m_out.abandon();
    // Failed only when there was something to keep; a report never opened or never written counts
    // as Nothing.
    return m_open && m_written ? Kept::Failed : Kept::Nothing;
}

}  // namespace app
