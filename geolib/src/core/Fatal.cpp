/*
 * Keeps one error record for the whole process, fills it from the fatal* helpers, prints a report
 * chosen by its kind to standard output, and ends the process. Control runs from a fatal* helper
 * through fatal, which fills the kind, the value and the three 12-character names, then GEOERR,
 * then errorReport, then CANCELR. The record comes from lasting(), so it still exists when an exit
 * handler reports an error. The exitUnderWay flag is set by the handler that watchForExit
 * registers, and CANCELR reads it to choose how to end the process.
 */
#include "core/Fatal.h"

#include "core/FixedText.h"
#include "core/Lasting.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace geo {
namespace {

// Written from an exit handler and read by CANCELR, which may run on another thread, so it is
// atomic.
std::atomic<bool> exitUnderWay{false};

void markExitUnderWay()
{
    exitUnderWay = true;
}

// Reads a blank-padded fixed field with its trailing blanks removed, so an all-blank field gives
// "".
std::string field(const char* text, long length)
{
    return std::string(trimRight(fromFixed(text, length)));
}

}  // namespace

// Pads on the left with blanks: 123 in width 6 gives "   123". A number too long for the width is
// replaced with asterisks: 1234567 in width 6 gives "******". The minus sign counts toward the
// width.
std::string rightAligned(std::int64_t value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    if (digits.size() > width)
        return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// Blanking every text makes an unset field read as empty after trimming. errorKind starts at 0,
// which is FreeLines.
ErrorRecord::ErrorRecord()
{
    std::memset(routineName, ' ', sizeof routineName);
    std::memset(limitName, ' ', sizeof limitName);
    std::memset(blockName, ' ', sizeof blockName);
    std::memset(messageLines, ' ', sizeof messageLines);
}

ErrorRecord& errorRecord()
{
    return lasting<ErrorRecord>();
}

void watchForExit()
{
    // The static runs registration only once, however many times this is called. An atexit failure
    // only leaves the flag unset.
    static const bool watching = std::atexit(markExitUnderWay) == 0;
    (void)watching;
}

void printLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Every report starts with the routine header. A kind with no case, such as 7 or 8, prints only
// that header.
std::string errorReport(const ErrorRecord& r)
{
    std::string out = " --- Error in routine " + field(r.routineName, 12) + "\n";
    const std::string limit = field(r.limitName, 12);
    switch (FatalKind(r.errorKind)) {
    case FatalKind::MissingLine:
        out += " Did not find the line" + rightAligned(r.errorValue, 8) + " in the coordinate file.\n";
        break;
    case FatalKind::BlockLimit:
        out += " Increase the parameter " + limit + "=" + rightAligned(r.errorValue, 6) + " in " +
               field(r.blockName, 12) + "\n";
        break;
    case FatalKind::WrongVersion:
        out += " Wrong version, relink program.\n";
        break;
    case FatalKind::NoAllotment:
        out += " No match on Allotment id: " + limit + "\n";
        break;
    case FatalKind::Limit:
        out += " Increase the parameter " + limit + "=" + rightAligned(r.errorValue, 6) + "\n";
        break;
    case FatalKind::CallerDimension:
        out += " Increase dimension for " + limit + " in the calling routine.\n";
        break;
    // The message line is printed untrimmed and with no leading blank, so it fills all 60 columns.
    // Callers supply any leading blank themselves.
    case FatalKind::Message:
        out += fromFixed(r.messageLines[0], 60) + "\n";
        break;
    case FatalKind::FreeLines:
        // Blank lines are skipped, and each kept line gets one leading blank.
        for (const auto& line : r.messageLines) {
            const std::string text = field(line, 60);
            if (!text.empty())
                out += " " + text + "\n";
        }
        break;
    default:
        break;
    }
    return out;
}

void GEOERR()
{
    const std::string report = errorReport(errorRecord());
    // Written whole rather than through printLine, because the report already ends each line with
    // a newline.
    std::fwrite(report.data(), 1, report.size(), stdout);
    CANCELR();
}

void CANCELR()
{
    printLine(" >>>> CANCELR - ABNORMAL END");
    // Flushed before throwing or exiting, so the report is not lost when the process ends through
    // _Exit.
    std::fflush(stdout);
#ifdef GEO_FATAL_RETURNS
    throw FatalEnd{};
#else
    // Inside an exit handler, calling exit() again is undefined. _Exit does not flush streams, so
    // every stream is flushed first.
    if (exitUnderWay) {
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    std::exit(EXIT_FAILURE);
#endif
}

void fatal(FatalKind kind, std::string_view routine, std::int32_t value, std::string_view limit,
           std::string_view block)
{
    ErrorRecord& r = errorRecord();
    r.errorKind = std::int32_t(kind);
    r.errorValue = value;
    // toFixed cuts each name to 12 characters or pads it with blanks. The message lines are left
    // as they were.
    toFixed(r.routineName, 12, routine);
    toFixed(r.limitName, 12, limit);
    toFixed(r.blockName, 12, block);
    GEOERR();
}

void fatalMessage(std::string_view routine, std::string_view line)
{
    // The line has to be stored before fatal runs, because fatal never returns.
    toFixed(errorRecord().messageLines[0], 60, line);
    fatal(FatalKind::Message, routine);
}

void fatalMissingLine(std::string_view routine, std::int32_t lineId)
{
    fatal(FatalKind::MissingLine, routine, lineId);
}

void fatalBlockLimit(std::string_view routine, std::string_view limit, std::int32_t value, std::string_view block)
{
    fatal(FatalKind::BlockLimit, routine, value, limit, block);
}

void fatalCallerDimension(std::string_view routine, std::string_view argument)
{
    // The value is 0 because this report prints no number. The argument's name travels in the
    // limit field.
    fatal(FatalKind::CallerDimension, routine, 0, argument);
}

void fatalLimit(std::string_view routine, std::string_view limit, std::int32_t value)
{
    fatal(FatalKind::Limit, routine, value, limit);
}

void fatalNoAllotment(std::string_view routine, std::string_view id)
{
    fatal(FatalKind::NoAllotment, routine, 0, id);
}

void fatalWrongVersion(std::string_view routine)
{
    fatal(FatalKind::WrongVersion, routine);
}

}  // namespace geo
