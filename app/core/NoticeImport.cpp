#include "app/core/NoticeImport.h"

#include "app/core/DuplicateReport.h"
#include "app/core/ImportStop.h"
#include "database/DbConnection.h"
#include "database/Lookups.h"
#include "database/NoticeBatch.h"
#include "database/NoticeStore.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeFileReader.h"
#include "notice/NoticeFileReadAhead.h"
#include "notice/NoticeRules.h"
#include "platform/Prompter.h"
#include "platform/Report.h"
#include "platform/SystemInfo.h"

#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;
using database::Lookup;
using Step = ImportStop::Step;

// A number as a text file prints it: a blank (or the sign) before, one blank after.
std::string printed(std::int64_t n)
{
    return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

// How the report names notice `n` of the notice file.
std::string fileNotice(const std::string& n)
{
    return "Input text file : Notice No : " + n;
}

// The title of what is said of a report that is not shown.
constexpr const char* kNotShownTitle = "Information";

bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The duplicate look-up of one notice by its type.
Lookup lookUpDuplicate(const notice::NoticeRecord& rec, std::int32_t& found, db::Connection& conn)
{
    const std::string& type = rec.notice_typ;
    if (notice::isAnalogue(type))
        return database::findSameFreqCoordAdm(rec.freq_assgn, rec.long_deg, rec.long_min, rec.long_sec, rec.long_ew,
                                              rec.lat_deg, rec.lat_min, rec.lat_sec, rec.lat_ns, rec.adm, found,
                                              conn);
    if (notice::carriesTarget(type)) {
        const notice::TargetRef& t = rec.target;
        return database::findSameFreqCoordAdm(t.freq_assgn, t.long_deg, t.long_min, t.long_sec, t.long_ew,
                                              t.lat_deg, t.lat_min, t.lat_sec, t.lat_ns, rec.adm, found, conn);
    }
    if (notice::isDigital(type))
        return database::findSameAdmRefId(rec.adm_ref_id, rec.adm, found, conn);
    return Lookup::NotFound;
}

// The question asked before a duplicate is stored.
std::string duplicateQuestion(const std::string& n, std::int32_t found, bool byPlace)
{
    return byPlace ? "Notice " + n + " - Notice " + std::to_string(found) +
                         ": have the same Freq, Adm and Coord. Do you still want to save it?"
                   : "Notice No " + n + ": have the same AdminRefID, Adm. Do you still want to save it?";
}

// One import of a notice file into the open database: its report, its batch, what it counts, and
// what stops it when the program is ended.
class FileImport {
public:
    // `replaced`: the new database replaced an earlier one of its name.
    // `notKept`: what of the replaced database's extended attributes the new one could not take.
    FileImport(notice::NoticeFileReader& reader, AppState& state, StatusLine& status, platform::Prompter& prompter,
               const ImportOptions& options, ImportStop& stop, bool replaced,
               std::vector<database::AttributeNotKept> notKept)
        : m_reader(reader, state.ntcRecord),
          m_current(std::make_unique<notice::NoticeRecord>(std::move(state.ntcRecord))), m_state(state), m_status(status), m_prompter(prompter), m_options(options),
          m_stop(stop), m_replaced(replaced), m_notKept(std::move(notKept)), m_keptStatus(status.status())
    {
        m_stop.onExit([this] { return stopAtExit(); });
    }
    // The state's record ends holding the last notice read.
    ~FileImport()
    {
        m_stop.onExit({});
        m_state.ntcRecord = std::move(*m_current);
    }
    FileImport(const FileImport&) = delete;
    FileImport& operator=(const FileImport&) = delete;

    // `read` holds the file's first notice, already read into the state's record. Says how many
    // notices the database could not store, and whether the import was stopped.
    ImportResult run(notice::NoticeRead read)
    {
        m_state.overwrittenContourKey = 0;
        m_started = platform::now();
        m_user = notice::getWinUserName();
        m_today = platform::shortDate(m_started);
        std::string error;
        if (!m_report.open(m_state.dbFileName, m_started, m_options.caption, m_user, error))
            tell(error, platform::kAppTitle, platform::Icon::Warning);
        for (bool more = true; more && !m_stop.stopped(); more = m_reader.readNextNotice(m_current, read)) {
            if (m_stop.ending())
                m_stop.stopAt(read.number);
            else
                importNotice(read);
        }
        m_stop.now(Step::Closing);
        m_batch.commit();
        ImportResult result;
        result.opened = true;
        result.notStored = m_stop.stopped() ? int(notStoredNumbers().size()) : tellNotStored();
        reportHeadRefusals();
        if (m_stop.stopped()) {
            result.stopped = stopLine();
            m_report.line(result.stopped);
        } else {
            tellReadFailure();
        }
        tellAttributesNotKept();
        m_reader.close();
        finishReport(!m_stop.stopped());
        return result;
    }

private:
    void importNotice(const notice::NoticeRead& read)
    {
        notice::NoticeRecord& rec = *m_current;
        ++m_notices;
        rec.src_update = m_user;
        rec.d_updated = m_today;
        m_number = read.number;
        const std::string n = std::to_string(read.number);
        m_status.setStatus(m_keptStatus + "Notice no : " + n);
        reportHeadRefusals();
        m_report.refusals(read.report);
        if (!read.complete) {
            m_report.line(fileNotice(n) + " - is incomplete and was not stored");
            m_report.line(" ");
            return;
        }
        std::int32_t found = 0;
        const Lookup lookup = lookUpDuplicate(rec, found, m_state.dbConnection);
        if (lookup == Lookup::Found)
            storeDuplicate(n, found);
        else
            storeUnique(n, lookup);
    }

    // What the reader refused in the HEAD section since the last call.
    void reportHeadRefusals()
    {
        if (m_reader.headReport().size() > m_headReported) {
            m_report.refusals(m_reader.headReport().substr(m_headReported));
            m_headReported = m_reader.headReport().size();
        }
    }

    // Stores the record into the batch; a notice the engine refuses is kept with the engine's
    // reason. A contour notice may ask about an existing contour, so it is stored on its own; a
    // question that the end closed stops the import at its notice, which is not stored. What
    // storing has to say is told once the batch is committed, each message asking anew whether
    // the program is being ended.
    bool store(database::ContourOutcome& contour)
    {
        bool unanswered = false;
        platform::Report held(nullptr, [this, &unanswered](const std::string& text, const std::string& title) {
            const std::optional<bool> answer = m_stop.ask(text, title);
            unanswered = !answer;
            return answer.value_or(false);
        });
        m_stop.now(Step::Storing);
        const bool stored = m_batch.store(m_number, *m_current, contour, held);
        if (!held.messages().empty())
            m_batch.commit();
        for (const platform::Message& m : held.messages())
            m_stop.tell(m);
        m_stop.now(Step::Reading);
        if (unanswered) {
            m_stop.stopAt(m_number);
            return false;
        }
        if (!stored) {
            m_failed.push_back(m_number);
            m_failure = m_state.dbConnection.lastError().message;
        }
        return stored;
    }

    // A notice without a duplicate, or whose look-up could not be made.
    void storeUnique(const std::string& n, Lookup lookup)
    {
        database::ContourOutcome contour{0, m_state.overwrittenContourKey};
        const std::string checkError = lookup == Lookup::Failed ? m_state.dbConnection.lastError().message : "";
        const bool stored = store(contour);
        if (m_stop.stopped())
            return;
        m_state.overwrittenContourKey = contour.overwrittenContourKey;
        if (lookup == Lookup::Failed) {
            m_report.line(fileNotice(n) + " - the duplicate check failed (" + checkError + "); " +
                          (stored ? "stored without it" : "not stored"));
            m_report.line(" ");
        } else if (!stored) {
            m_report.line(fileNotice(n) + " - not stored");
            m_report.line(" ");
        } else if (lookup == Lookup::NotChecked) {
            m_report.line(fileNotice(n) + " - the duplicate check could not be made");
            m_report.line(" ");
        } else if (notice::isContour(m_current->notice_typ) && contour.status != 1) {
            reportRepeatedContour(n, contour.status);
        }
    }

    void reportRepeatedContour(const std::string& n, int status)
    {
        m_report.line("zel_contour_id = " + m_current->zel.contour.contour_id + " - is repeated ");
        m_report.line(fileNotice(n));
        if (status == 2)
            m_report.line("In Sub Area database : RecordIndex : " + printed(m_state.overwrittenContourKey) +
                          " Contour ID has been overwritten");
        m_report.line(" ");
    }

    // A notice that repeats stored notice `found`: stored only when the user says so.
    void storeDuplicate(const std::string& n, std::int32_t found)
    {
        const notice::NoticeRecord& rec = *m_current;
        const bool byPlace = notice::isAnalogue(rec.notice_typ);
        std::int32_t lastKey = 0;
        const bool lastKnown = byPlace || database::getLastTerraKey(m_state.dbConnection, lastKey) == Lookup::Found;
        m_batch.commit();
        const std::optional<bool> save = m_stop.ask(duplicateQuestion(n, found, byPlace), "DataBase : Error");
        if (!save) {
            m_stop.stopAt(m_number);
            return;
        }
        if (byPlace) {
            m_report.line("Notice " + n + " - Notice " + std::to_string(found) + " have the same Freq, Adm and Coord.");
        } else {
            m_report.line("t_adm_ref_id = " + rec.adm_ref_id + " - is repeated");
            m_report.line(fileNotice(n));
        }
        if (!*save) {
            if (!byPlace)
                m_report.line(" ");
            return;
        }
        database::ContourOutcome contour{0, m_state.overwrittenContourKey};
        const bool stored = store(contour);
        if (m_stop.stopped())
            return;
        if (!byPlace)
            m_report.line("In Assign/Allot database : RecordIndex : " +
                          (lastKnown ? printed(std::int64_t(lastKey) + 1) : std::string(" ? ")) +
                          " and RecordIndex : " + printed(found) + (stored ? "" : " - not stored"));
        else if (!stored)
            m_report.line(fileNotice(n) + " - not stored");
        m_report.line(" ");
    }

    // A batch that could not commit: its notices go into the report.
    void reportLost(const std::vector<std::int32_t>& notices, const std::string& reason)
    {
        m_report.line(fileNotice(std::to_string(notices.front())) + " to " + std::to_string(notices.back()) +
                      " - not stored (" + reason + ")");
        m_report.line(" ");
    }

    // The notices not stored, by their number in the file.
    std::vector<std::int32_t> notStoredNumbers() const
    {
        std::vector<std::int32_t> notStored = m_failed;
        notStored.insert(notStored.end(), m_batch.lost().begin(), m_batch.lost().end());
        return notStored;
    }

    std::string stopLine() const { return m_stop.line(m_state.dbFileName, m_replaced, notStoredNumbers()); }

    // At an exit that never returns here, from a box about notice m_number: the import stops
    // as at a signal. A notice at its question is not stored (a question inside its store holds
    // its change open); after a message about its store the stop names the next one, as the loop
    // would. After the last notice what is left to say goes where the options say.
    std::string stopAtExit()
    {
        if (m_stop.step() == Step::Closing) {
            m_stop.exiting();
            m_stop.tellBoxUp();
            if (!m_report.finished())
                finishReport(true);
            return {};
        }
        const bool storing = m_stop.step() == Step::Storing;
        const bool asked = m_state.dbConnection.inTransaction() || !storing;
        m_batch.abandonOpenChange();
        if (storing && !asked && m_batch.last() != m_number)
            m_failed.push_back(m_number);  // what its message says
        notice::NoticeRead next;
        if (asked)
            m_stop.stopAt(m_number);
        else if (m_reader.readNextNotice(m_current, next))
            m_stop.stopAt(next.number);
        reportHeadRefusals();
        const std::string stopped = m_stop.stopped() ? stopLine() : std::string();
        if (m_stop.stopped())
            m_report.line(stopped);
        m_reader.close();
        finishReport(false);
        return stopped;
    }

    // How many notices were not stored, and which, by their number in the file.
    int tellNotStored()
    {
        const std::vector<std::int32_t> notStored = notStoredNumbers();
        if (!notStored.empty())
            tell(std::to_string(notStored.size()) + " of the " + std::to_string(m_notices) +
                     " notices of the file were not stored in " + m_state.dbFileName + ": " +
                     (m_batch.lost().empty() ? m_failure : m_batch.reason()) +
                     ". Notices not stored, by their number in the file: " + noticeRuns(notStored) + ".",
                 platform::kAppTitle, platform::Icon::Warning);
        return int(notStored.size());
    }

    void tellReadFailure()
    {
        if (m_reader.readFailed())
            tell("The notice file could not be read to its end after line " + std::to_string(m_reader.lineNo()) +
                     ": the notices after it were not stored.",
                 platform::kAppTitle, platform::Icon::Warning);
    }

    // Attributes of the replaced database that the new one could not take do not stop the
    // import, but the user hears which.
    void tellAttributesNotKept()
    {
        std::string which;
        for (const database::AttributeNotKept& a : m_notKept)
            which += (which.empty() ? "" : ", ") + (a.name.empty() ? std::string("their list") : a.name) + " (" +
                     a.reason + ")";
        if (!which.empty())
            tell("The database " + m_state.dbFileName + " replaced the earlier one, but without these of its "
                     "extended attributes, which the new database could not take: " + which + ".",
                 platform::kAppTitle, platform::Icon::Warning);
    }

    void tell(const std::string& text, const std::string& title, platform::Icon icon)
    {
        m_stop.tell(platform::Message{0, text, title, icon});
    }

    // Keeps a report that has something to say and shows it when `show`.
    void finishReport(bool show)
    {
        std::string error;
        const DuplicateReport::Kept kept = m_report.keep(error);
        if (kept == DuplicateReport::Kept::Failed && show)
            tell(error, platform::kAppTitle, platform::Icon::Warning);
        if (kept != DuplicateReport::Kept::Kept || !show)
            return;
        // No viewer is started for a program that is being ended; one that fails does so after
        // the import has returned.
        const std::string notShown = "The duplicate report cannot be shown, but is available on ";
        if (m_stop.ending())
            tell(notShown + m_report.path(), kNotShownTitle, platform::Icon::Information);
        else
            showInNotepad(m_report.path(), notShown, m_prompter, m_options.later);
    }

    notice::NoticeFileReadAhead m_reader;  // the file's next notices, read while these are stored
    std::unique_ptr<notice::NoticeRecord> m_current;  // the notice under way
    AppState& m_state;
    StatusLine& m_status;
    platform::Prompter& m_prompter;
    const ImportOptions& m_options;
    ImportStop& m_stop;
    const bool m_replaced;
    const std::vector<database::AttributeNotKept> m_notKept;
    const std::string m_keptStatus;
    platform::DateTime m_started{};
    std::string m_today;
    std::string m_user;
    DuplicateReport m_report;
    database::NoticeBatch m_batch{m_state.dbConnection, m_options.batchTime,
                                  [this](const std::vector<std::int32_t>& notices, const std::string& reason) {
                                      reportLost(notices, reason);
                                  }};
    std::size_t m_headReported = 0;
    int m_notices = 0;
    std::int32_t m_number = 0;  // the notice under way, by its number in the file
    std::vector<std::int32_t> m_failed;  // notices the engine refused one by one
    std::string m_failure;
};

}  // namespace

void showInNotepad(const std::string& file, const std::string& message, platform::Prompter& prompter,
                   const platform::Report::Show& notShown)
{
    // Runs later, from the event loop: it holds copies, and the prompter that runs it.
    prompter.showTextFile(file, [file, message, &prompter, notShown] {
        const platform::Message m{0, "Cannot find Notepad.exe. " + message + file, kNotShownTitle,
                                  platform::Icon::Information};
        if (notShown)
            notShown(m);
        else
            prompter.message(m.text, m.title, m.icon);
    });
}

std::string databaseNameFor(const std::string& textFile)
{
    return fs::path(textFile).replace_extension(".mdb").string();
}

ImportResult importTextFile(const std::string& textFile, AppState& state, StatusLine& status,
                            platform::Prompter& prompter, const ImportOptions& options)
{
    database::closeDB(state.dbConnection, prompter.report());
    state.ntcIndexList.clear();
    state.ntcCount = 0;

    std::error_code ec;
    if (!fs::is_regular_file(options.templateFile, ec)) {
        prompter.message("Error " + std::to_string(notice::kErrFileNotFound) + " : \n\rMasterKOLV_TPR.mdb file not found",
                         platform::kAppTitle, platform::Icon::None);
        return {};
    }
    const std::string dbName = databaseNameFor(textFile);
    if (sameFile(dbName, options.templateFile) || sameFile(dbName, textFile)) {
        prompter.message("The database " + dbName + " cannot be made: it would replace " +
                             (sameFile(dbName, textFile) ? "the notice file itself." : "the template database."),
                         platform::kAppTitle, platform::Icon::Warning);
        return {};
    }

    notice::NoticeFileReader reader;
    std::string error;
    if (!reader.openNtcTxtFile(textFile, state.ntcRecord, error)) {
        prompter.message(error, platform::kAppTitle, platform::Icon::Warning);
        return {};
    }
    // A file without any notice (a wrong file picked) makes no database and replaces none.
    notice::NoticeRead first;
    if (!reader.readNextNotice(state.ntcRecord, first)) {
        prompter.message("No notice was found in " + textFile + ". No database was made.", platform::kAppTitle,
                         platform::Icon::Warning);
        return {};
    }
    // Held from before the question until the new database is open: another instance can
    // neither have it open nor take it meanwhile. An exit before then lets it go.
    database::DbLock lock;
    if (!database::lockDB(dbName, lock, "copyTemplateDB", prompter.report()))
        return {};
    ImportStop stop(options, prompter);
    stop.onExit([&lock] {
        lock = {};
        return std::string();
    });
    const bool replacing = platform::fileExists(dbName);
    if (replacing && !stop.ask("The database " + dbName + " already exists. Do you want to replace it?",
                               platform::kAppTitle, platform::Prompter::Default::No)
                          .value_or(false))
        return {};

    state.dbFileName = dbName;
    status.setStatus("Creating database structure");
    std::vector<database::AttributeNotKept> notKept;
    if (!database::copyTemplateDB(dbName, prompter.report(), options.templateFile, &notKept))
        return {};
    status.setStatus("Reading and writing to the database");
    if (!database::OpenDB(dbName, state.dbConnection, prompter.report(), std::move(lock)))
        return {};
    return FileImport(reader, state, status, prompter, options, stop, replacing, std::move(notKept)).run(first);
}

}  // namespace app
