#include "app/core/DuplicateReport.h"

#include "notice/FieldUtils.h"
#include "platform/SystemInfo.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string duplicateReportName(const std::string& database, const platform::DateTime& t)
{
    namespace fs = std::filesystem;
    const std::string stem = fs::path(database).replace_extension().string() + "_duplicat_report_" +
                             std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) + "-" +
                             std::to_string(t.hour) + std::to_string(t.minute) + std::to_string(t.second);
    std::string name = stem + ".txt";
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n)  // a folder of that name too
        name = stem + "_" + std::to_string(n) + ".txt";
    return name;
}

bool DuplicateReport::open(const std::string& database, const platform::DateTime& when, const std::string& caption,
                           const std::string& user, std::string& error)
{
    m_database = database;
    m_when = when;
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
    bool committed = m_open && m_written && m_out.commit(error, false, &taken);
    for (int tries = 0; !committed && taken && tries < 100; ++tries) {
        m_out.retarget(duplicateReportName(m_database, m_when));
        committed = m_out.commit(error, false, &taken);
    }
    if (committed)
        return Kept::Kept;
    m_out.abandon();
    return m_open && m_written ? Kept::Failed : Kept::Nothing;
}

}  // namespace app
