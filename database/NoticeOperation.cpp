/*
 * Turns data-layer failures into messages for the user and, where the program itself refuses an
 * operation, records the reason as the connection's last error. Callers that see only a false
 * return, such as a batch of notices, can then learn why from that error. Every helper that
 * reports a failure returns false so a caller can return it directly.
 */
#include "database/NoticeOperation.h"

#include "notice/ErrorNumbers.h"
#include "notice/NoticeRecord.h"
#include "platform/Report.h"

namespace database {

void reportErr(std::int32_t number, const std::string& procedure, const std::string& description,
               platform::Report& report)
{
    // Zero stands for no error, so nothing is shown.
    if (number == 0)
        return;
    std::string text = "Erreur ";
    // Keeps numbers aligned: 5 gives "Erreur  5:…" and -5 gives "Erreur -5:…".
    if (number >= 0)
        text += ' ';  // where the sign would stand
    text += std::to_string(number);
    text += ':';
    text += description;
    report.message(text, procedure, platform::Icon::None, number);
}

void reportNotSaved(platform::Report& report, const std::string& reason)
{
    // ": reason" is appended only when a reason is given.
    report.message(kNotSaved + (reason.empty() ? std::string() : ": " + reason),
                   "Erreur base de données", platform::Icon::Warning);
}

bool reportDbErr(const db::Connection& conn, const std::string& procedure, platform::Report& report)
{
    const db::Error& e = conn.lastError();
    // A code of 0 would be dropped by reportErr, so it is replaced by the generic code to keep the
    // failure visible.
    reportErr(e.code == 0 ? db::kErrGeneric : e.code, procedure, e.message, report);
    return false;
}

bool reportOwnErr(db::Connection& conn, int number, const std::string& procedure, const std::string& description,
                  platform::Report& report)
{
    // Recorded before reporting, so code that later reads lastError sees this number and text.
    conn.fail(number, description);
    reportErr(number, procedure, description, report);
    return false;
}

bool reportRefusal(db::Connection& conn, const std::string& text, const std::string& title, platform::Icon icon,
                   platform::Report& report)
{
    // Stored with the generic code, so a caller that only reads lastError gets the same text the
    // user saw.
    conn.fail(db::kErrGeneric, text);
    report.message(text, title, icon);
    return false;
}

void reportTooManySubAreas(const std::string& procedure, platform::Report& report)
{
    reportErr(notice::kErrSubscript, procedure,
              "Subscript out of range: more than " + std::to_string(notice::kContourIdSlots) + " sub-areas", report);
}

}  // namespace database
