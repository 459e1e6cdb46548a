#include "app/core/NoticeImport.h"

#include "app/core/DuplicateReport.h"
#include "app/core/ImportStop.h"
#include "app/core/NoticesNotStored.h"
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

#include <algorithm>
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

// Where and why the notice file could not be read to its end.
std::string unreadAfter(std::int64_t line, const std::string& why)
{
    return "could not be read to its end after line " + std::to_string(line) + " (" + why + ")";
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
        reportHeadRefusals();
        const std::string stopped = m_stop.stopped() ? stopLine() : std::string();
        if (m_stop.stopped()) {
            m_report.line(stopped);
        } else if (m_reader.readFailed()) {
            m_report.line(readFailure());
            m_report.line(" ");
        }
        m_reader.close();
        keepReport();
        const bool ended = m_stop.stopped() && !m_stop.byFiles();
        result.notStored = m_stop.stopped() ? m_notStored.count() : tellNotStored();
        if (ended)
            result.stopped = stopped;
        else if (m_stop.byFiles())
            tellFilesFailed(stopped, result);
        else
            tellReadFailure();
        tellAttributesNotKept();
        finishReport(!ended);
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

    // What storing a notice came to. What it has to say waits until the report holds the
    // notice's lines, so that an end of the program at its first box leaves the same report as
    // an end anywhere else.
    struct Storing {
        bool stored = false;
        std::string why;  // why it was not stored
        std::vector<platform::Message> said;
    };

    // Stores the record into the batch; a notice refused is kept with its reason. A contour
    // notice may ask about an existing contour, so it is stored on its own; a question that the
    // end closed stops the import at its notice, which is not stored.
    Storing store(database::ContourOutcome& contour)
    {
        Storing s;
        bool unanswered = false;
        platform::Report held(nullptr, [this, &unanswered](const std::string& text, const std::string& title) {
            const std::optional<bool> answer = m_stop.ask(text, title);
            unanswered = !answer;
            return answer.value_or(false);
        });
        m_stop.now(Step::Storing);
        db::Error why;
        s.stored = m_batch.store(m_number, *m_current, contour, held, why);
        s.why = why.message;
        s.said = held.messages();
        if (!s.said.empty())
            m_batch.commit();
        m_stop.now(Step::Telling);
        if (unanswered) {
            m_stop.stopAt(m_number);
            s.stored = false;
        } else if (!s.stored && why.filesFailed()) {
            m_stop.filesFailed(m_number, why.message);
        } else if (!s.stored) {
            m_notStored.add(m_number, s.why);
        }
        m_said += s.stored;
        if (m_stop.byFiles())
            s.said.clear();  // the one message at the end says why nothing more was stored
        return s;
    }

    // Tells what storing had to say, each message asking anew whether the program is being ended.
    void tellStored(const Storing& s)
    {
        for (const platform::Message& m : s.said)
            m_stop.tell(m);
        m_stop.now(Step::Reading);
    }

    // How the report says that a notice was not stored, and why.
    static std::string notStored(const std::string& why) { return "not stored (" + why + ")"; }

    // A notice without a duplicate, or whose look-up could not be made.
    void storeUnique(const std::string& n, Lookup lookup)
    {
        database::ContourOutcome contour{0, m_state.overwrittenContourKey};
        const std::string checkError = lookup == Lookup::Failed ? m_state.dbConnection.lastError().message : "";
        const Storing s = store(contour);
        if (!m_stop.stopped())
            reportStored(n, lookup, checkError, s, contour);
        tellStored(s);
    }

    void reportStored(const std::string& n, Lookup lookup, const std::string& checkError, const Storing& s,
                      const database::ContourOutcome& contour)
    {
        m_state.overwrittenContourKey = contour.overwrittenContourKey;
        if (lookup == Lookup::Failed) {
            m_report.line(fileNotice(n) + " - the duplicate check failed (" + checkError + "); " +
                          (s.stored ? std::string("stored without it") : notStored(s.why)));
            m_report.line(" ");
        } else if (!s.stored) {
            m_report.line(fileNotice(n) + " - " + notStored(s.why));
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
        if (!m_batch.commit() && m_stop.stopped())
            return;  // the database's files took the notices before it no more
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
        const Storing s = store(contour);
        if (!m_stop.stopped()) {
            if (!byPlace)
                m_report.line("In Assign/Allot database : RecordIndex : " +
                              (lastKnown ? printed(std::int64_t(lastKey) + 1) : std::string(" ? ")) +
                              " and RecordIndex : " + printed(found) + (s.stored ? "" : " - " + notStored(s.why)));
            else if (!s.stored)
                m_report.line(fileNotice(n) + " - " + notStored(s.why));
            m_report.line(" ");
        }
        tellStored(s);
    }

    // A batch that could not commit: its notices go into the report. Where the database's files
    // took it no more, nothing more is stored.
    void reportLost(const std::vector<std::int32_t>& notices, const db::Error& reason)
    {
        m_report.line(fileNotice(std::to_string(notices.front())) + " to " + std::to_string(notices.back()) +
                      " - " + notStored(reason.message));
        m_report.line(" ");
        for (const std::int32_t n : notices)
            m_notStored.add(n, reason.message);
        m_said -= int(notices.size());
        if (reason.filesFailed())
            m_stop.filesFailed(notices.front(), reason.message);
    }

    std::string stopLine() const { return m_stop.line(m_state.dbFileName, m_replaced, m_notStored.numbers(), m_said); }

    // At an exit that never returns here, from a box about notice m_number: the import stops
    // as at a signal. A notice at its question is not stored (a question inside its store holds
    // its change open); after a message about its store, whose lines the report holds, the stop
    // names the next one, as the loop would. After the last notice what is left to say goes
    // where the options say.
    std::string stopAtExit()
    {
        if (m_stop.step() == Step::Closing) {
            m_stop.exiting();
            m_stop.tellBoxUp();
            if (!m_reportShown)
                finishReport(true);
            return {};
        }
        const bool told = m_stop.step() == Step::Telling;
        m_batch.abandonOpenChange();
        notice::NoticeRead next;
        if (!told)
            m_stop.stopAt(m_number);
        else if (!m_stop.stopped() && m_reader.readNextNotice(m_current, next))
            m_stop.stopAt(next.number);
        reportHeadRefusals();
        const std::string stopped = m_stop.stopped() ? stopLine() : std::string();
        if (m_stop.stopped())
            m_report.line(stopped);
        m_reader.close();
        finishReport(false);
        return stopped;
    }

    // How many notices were not stored, which, by their number in the file, and why.
    int tellNotStored()
    {
        if (!m_notStored.empty())
            tell(m_notStored.message(m_notices, m_state.dbFileName,
                                     m_kept == DuplicateReport::Kept::Kept ? m_report.path() : std::string()),
                 platform::kAppTitle, platform::Icon::Warning);
        return m_notStored.count();
    }

    // What is said of a notice file that could not be read to its end.
    std::string readFailure() const
    {
        return "The notice file " + unreadAfter(m_reader.lineNo(), m_reader.readError()) +
               ": the notices after it were not stored.";
    }

    // The one message of an import that the database's files stopped, with the report's failure.
    void tellFilesFailed(const std::string& stopped, ImportResult& result)
    {
        result.cutAt = m_stop.at();
        tell(stopped + (m_kept == DuplicateReport::Kept::Failed ? " The report was not kept: " + m_keepError + "." : ""),
             platform::kAppTitle, platform::Icon::Warning);
    }

    void tellReadFailure()
    {
        if (m_reader.readFailed())
            tell(readFailure(), platform::kAppTitle, platform::Icon::Warning);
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

    // Puts a report that has something to say in its place, once.
    void keepReport()
    {
        if (!m_report.finished())
            m_kept = m_report.keep(m_keepError);
    }

    // Keeps the report and shows it when `show`, or says why it could not be kept.
    void finishReport(bool show)
    {
        keepReport();
        m_reportShown = true;
        if (m_kept == DuplicateReport::Kept::Failed && show && !m_stop.byFiles())
            tell(m_keepError, platform::kAppTitle, platform::Icon::Warning);
        if (m_kept != DuplicateReport::Kept::Kept || !show)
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
    DuplicateReport::Kept m_kept = DuplicateReport::Kept::Nothing;
    std::string m_keepError;  // why the report could not be kept
    bool m_reportShown = false;
    database::NoticeBatch m_batch{m_state.dbConnection, m_options.batchTime,
                                  [this](const std::vector<std::int32_t>& notices, const db::Error& reason) {
                                      reportLost(notices, reason);
                                  }};
    std::size_t m_headReported = 0;
    int m_notices = 0;
    int m_said = 0;  // notices stored, less those lost with their batch
    std::int32_t m_number = 0;  // the notice under way, by its number in the file
    NoticesNotStored m_notStored;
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
        prompter.message(reader.readFailed() ? "The notice file " + textFile + " " +
                                                   unreadAfter(reader.lineNo(), reader.readError()) +
                                                   ": no notice was found before it. No database was made."
                                             : "No notice was found in " + textFile + ". No database was made.",
                         platform::kAppTitle, platform::Icon::Warning);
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
