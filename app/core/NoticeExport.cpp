/*
 * Writes the open database's notices into an electronic text file beside it. offerElectFile asks
 * whether to write and confirms replacing an existing file; it tells the outcome on the status
 * line, and success also in a box. writeDBToElectFile counts contour notices, clears leftover
 * drafts of the target and writes a heading into a draft. It then streams the notices from a
 * read-ahead: the first notice's administration sets the head section, and every later notice must
 * match it. The draft is committed only after the tail; any refusal ends the reader and returns
 * false through a warning box without committing.
 */
#include "app/core/NoticeExport.h"

#include "database/NoticeGridQuery.h"
#include "database/NoticeReadAhead.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeFileOutput.h"
#include "notice/NoticeFileWriter.h"
#include "notice/NoticeTextFile.h"
#include "platform/FileDraft.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace app {
namespace {

constexpr const char* kErrorTitle = "Error : Writing Electronic notice";

// Always false, so callers can return refuse(...) directly.
bool refuse(const std::string& text, platform::Prompter& prompter)
{
    prompter.message(text, kErrorTitle, platform::Icon::Warning);
    return false;
}

}  // namespace

std::string exportNameFor(const std::string& database)
{
    return std::filesystem::path(database).replace_extension(notice::kExportExtension).string();
}

void offerElectFile(AppState& state, StatusLine& status, platform::Prompter& prompter)
{
    const bool yes = prompter.askYesNo("Do you want to save the changes to an electronic file?",
                                       "Write to Electronic format");
    // Cleared before the answer is checked, so a No also drops the changed flag.
    state.dbChanged = false;
    if (!yes)
        return;
    const std::string path = exportNameFor(state.dbFileName);
    if (platform::fileExists(path) &&
        !prompter.askYesNo("The file " + path + " already exists. Do you want to replace it?", platform::kAppTitle,
                           platform::Prompter::Default::No))
        return;
    status.setStatus("Checking the database");
    status.setStatus("Writing the selected database into an electronic file");
    if (!writeDBToElectFile(path, state, prompter)) {
        status.setStatus("The electronic file was not written");
        return;
    }
    status.setStatus("The electronic file completed");
    prompter.message("Electronic file completed", "Information", platform::Icon::Information);
}

bool writeDBToElectFile(const std::string& path, AppState& state, platform::Prompter& prompter)
{
    std::int64_t contours = 0;
    // A counting failure ends the export before the target's folder is touched.
    if (!database::countContourNotices(state.dbConnection, contours))
        return refuse(state.dbConnection.lastError().message, prompter);
    // What exports to this file killed before they were complete left.
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    // The filter accepts only the exact target file name.
    platform::FileDraft::removeLeftovers(target.parent_path().string(),
                                         [&](std::string_view file) { return file == name; });
    notice::NoticeFileOutput out;
    std::string error;
    if (!out.open(path, error))
        return refuse(error, prompter);
    const platform::DateTime now = platform::now();
    out.writeLine("File corrected on " + platform::shortDate(now) + "-" + platform::shortTime(now));
    out.writeLine("Processed by " + notice::getWinUserName());
    out.writeLine("Program Id:  ZEL Ostrel KOLV Digital Version 3.05 / 01.11.2005");
    out.writeLine("");

    std::string keptAdm;
    std::int32_t number = 1;
    std::vector<std::int32_t> keys;
    // kDeletedEntry slots of the index list are skipped.
    for (const std::int32_t key : state.ntcIndexList)
        if (key != kDeletedEntry)
            keys.push_back(key);
    // The notices are read (each table once, the keys ascending) while the ones before are
    // written; what a reading says is shown when its notice's turn comes, the reader ended.
    database::NoticeReadAhead ahead(state.dbConnection, std::move(keys));
    // Each early return after this point goes through stop, so the read-ahead is ended before the
    // warning.
    const auto stop = [&](const std::string& text) {
        ahead.end();
        return refuse(text, prompter);
    };
    database::NoticeReadAhead::Reading reading;
    while (ahead.next(reading)) {
        // A reading's messages reach the report before its ok is checked, so a failed read still
        // reports what it said.
        for (const platform::Message& m : reading.said)
            prompter.report().message(m.text, m.title, m.icon, m.number);
        if (!reading.ok)
            return stop("The notice " + std::to_string(reading.terrakey) +
                        " cannot be read. Cannot create electronic file");
        const notice::NoticeRecord& rec = reading.rec;
        // number counts the notices written, starting at 1, so this branch runs for the first
        // notice only. Administrations are then compared as exact strings.
        if (number == 1) {
            if (rec.adm.empty())
                return stop("Notifiying administration is missing. Cannot create electronic file");
            keptAdm = rec.adm;
            out.writeLine(notice::writeHeadSection(rec.adm, rec.zel.email_addr));
        } else if (rec.adm != keptAdm) {
            return stop("Notifiying administration is not the same. Cannot create electronic file");
        }
        out.writeLine(notice::writeNoticeSection(rec, number));
        ++number;
    }
    ahead.end();
    // number - 1 is the count written. With no keys there is no head section, and the tail gets 0.
    out.writeLine(notice::writeTailSection(number - 1));
    if (!out.commit(error))
        return refuse(error, prompter);
    // The output's counts are told only after a successful commit.
    if (out.replaced() > 0)
        prompter.message(std::to_string(out.replaced()) +
                             " characters that an electronic file cannot hold were written as \"?\".",
                         "Information", platform::Icon::Information);
    if (contours > 0)
        prompter.message(std::to_string(contours) +
                             " contour notices (DA1) were not written: an electronic file holds no contour notices.",
                         "Information", platform::Icon::Information);
    return true;
}

}  // namespace app
