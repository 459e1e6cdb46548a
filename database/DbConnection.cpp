#include "database/DbConnection.h"

#include "database/FieldColumns.h"
#include "database/NoticeGridQuery.h"
#include "database/NoticeOperation.h"
#include "database/file/FileReplace.h"
#include "database/sqlite/Statement.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeFields.h"
#include "notice/NoticeRecord.h"
#include "notice/NoticeTextFile.h"
#include "platform/Report.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace database {
namespace {

std::filesystem::path programFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// Whether the file holds every column the program reads: those of the notice's fields and
// those of the grid. Only reads, so a file that is refused stays as it was.
bool hasNoticeColumns(db::Connection& conn)
{
    std::vector<std::string> queries = {ntcGridQuery()};
    const notice::NoticeRecord none;  // only the columns' names are wanted
    for (const notice::Table table : {notice::Table::Terra, notice::Table::Target, notice::Table::Elements}) {
        const std::string name = tableName(table);
        std::string columns;
        forEachColumn(table, none, [&columns](const notice::NoticeField&, const char* column, const std::string&) {
            columns += std::string(columns.empty() ? "" : ", ") + column;
        });
        queries.push_back("SELECT " + columns + " FROM " + name);
    }
    for (const std::string& sql : queries) {
        db::Statement st(conn, sql + " LIMIT 0");
        if (st.step() != db::Step::Done)
            return false;
    }
    return true;
}

// Whether the file's header says it is in write-ahead-log mode.
bool inWalMode(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) && (header[18] == 2 || header[19] == 2);
}

bool copyFailed(platform::Report& report, int number, const std::string& text)
{
    report.message("Error " + std::to_string(number) + " : " + text, platform::kAppTitle, platform::Icon::None);
    return false;
}

// The part of a database's access that the text of a refused replace names.
const char* accessText(dbfile::AccessPart part)
{
    switch (part) {
    case dbfile::AccessPart::OwnerAndGroup: return "its owner and group";
    case dbfile::AccessPart::Group: return "its group";
    case dbfile::AccessPart::AccessControlList: return "its access control list";
    case dbfile::AccessPart::PermissionBits: return "its permission bits";
    case dbfile::AccessPart::None: break;
    }
    return "";
}

// Why a Microsoft Access database at `path` is not opened, and how its notices come over: the
// program that made it has no export command, and offers its export only on leaving a database
// after a form's Update.
std::string accessRefusal(const std::string& path, dbfile::Format format)
{
    const char* versions = format == dbfile::Format::AccessJet ? "Access 2003 or earlier" : "Access 2007 or later";
    return path + " is a Microsoft Access database (" + versions +
           "), which this program cannot open: its notice databases are SQLite files. To bring its notices over, "
           "open it in the program where it was made, open any notice's form, press Update and answer No, close "
           "the form, choose Exit and answer Yes to writing the electronic file. Then import the \"" +
           std::string(notice::kExportExtension) +
           "\" file written beside the database here with File > OpenTxt. Contour notices, the e-mail address of "
           "analogue notices and lines the import cannot read do not come over.";
}

}  // namespace

std::filesystem::path templatePath()
{
    return programFolder() / kTemplateName;
}

bool copyTemplateDB(const std::string& name, platform::Report& report, const std::filesystem::path& templateFile,
                    std::vector<AttributeNotKept>* notKept)
{
    if (notKept)
        notKept->clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(templateFile, ec))
        return copyFailed(report, ENOENT, templateFile.string() + ": " + std::strerror(ENOENT));
    // A team's database stays the team's, with the access its users were given.
    dbfile::Replaced replaced = dbfile::replaceWithCopy(templateFile, name);
    const std::error_code& error = replaced.error;
    if (!error) {
        if (notKept)
            *notKept = std::move(replaced.notKept);
        return true;
    }
    if (replaced.notGiven != dbfile::AccessPart::None)
        return copyFailed(report, error.value(),
                          "The database " + replaced.file + " was not replaced: the new database cannot be given " +
                              accessText(replaced.notGiven) + " (" + error.message() +
                              "). Import the file under another name, or ask the owner of the database to "
                              "replace it.");
    return copyFailed(report, error.value(), replaced.file + ": " + error.message());
}

bool OpenDB(const std::string& path, db::Connection& conn, platform::Report& report, DbLock held)
{
    conn.close();
    const DbFile db = dbfile::examineDbFile(path);
    if (db.kind == DbFile::Kind::Missing && db.unreachable == 0) {
        reportErr(db::kErrCantOpen, "OpenDB", "The database " + path + " does not exist", report);
        return false;
    }
    // Told by its first bytes, before a lock file or the engine touches its folder.
    if (const dbfile::Format format = dbfile::formatOf(db); format != dbfile::Format::Other) {
        reportErr(db::kErrNotADatabase, "OpenDB", accessRefusal(path, format), report);
        return false;
    }
    const std::string& file = db.file;
    if (!held.name.held() && !held.file.held()) {
        if (!lockDB(db, path, held, "OpenDB", report, LockFor::Opening))
            return false;
    } else {
        // The caller held the name while the file there was replaced: the new file is locked now.
        held.file.release();
        if (!isFileOrMissing(db, path, "OpenDB", report) || !lockTheFile(db, path, held.file, "OpenDB", report))
            return false;
    }
    // Where no lock file can be had, or only one held shared, nobody can hold the database
    // against another instance's writes; a write-ahead log needs the folder.
    const bool readOnly = !held.name.held() || held.name.shared() || !db.writable();
    db::Connection::Access access = db::Connection::Access::ReadWrite;
    std::error_code ec;
    const auto logBytes = std::filesystem::file_size(file + "-wal", ec);
    const bool logged = !ec && logBytes > 0;
    if (readOnly && inWalMode(file) && !(logged && notice::fileExists(file + "-shm"))) {
        // A log can be read only through the index beside it, which a read-only open must not
        // make; without a log the file holds everything.
        if (logged) {
            reportErr(db::kErrCantOpen, "OpenDB",
                              "The database " + path + " is read-only and " + file +
                                  "-wal holds changes not yet written into it. It cannot be opened.",
                              report);
            return false;
        }
        access = db::Connection::Access::Unchanging;
    } else if (readOnly) {
        access = db::Connection::Access::ReadOnly;
    }
    if (!conn.open(file, access)) {
        reportErr(conn.lastError().code, "OpenDB", path + ": " + conn.lastError().message, report);
        return false;
    }
    if (!conn.hasTable("fmtv_terra") || !conn.hasTable("Fmtv_keys")) {
        conn.close();
        reportErr(db::kErrNotADatabase, "OpenDB", path + " is not a notice database", report);
        return false;
    }
    if (!hasNoticeColumns(conn)) {
        const std::string why = conn.lastError().message;
        conn.close();
        reportErr(db::kErrNotADatabase, "OpenDB", path + " is not a notice database: " + why, report);
        return false;
    }
    // Every notice commits on its own: the write-ahead log keeps that atomic without a disk
    // wait per commit; the last close folds the log back into the file.
    if (!readOnly && (!conn.exec("PRAGMA journal_mode = WAL") || !conn.exec("PRAGMA synchronous = NORMAL") ||
                      !conn.exec("PRAGMA wal_autocheckpoint = 8192"))) {
        reportErr(conn.lastError().code, "OpenDB", path + ": " + conn.lastError().message, report);
        conn.close();
        return false;
    }
    for (const std::string& note : {held.readOnlyNote, readOnlyNote(db, path)})
        if (!note.empty())
            report.message(note, platform::kAppTitle, platform::Icon::Warning);
    // The file's own lock goes last: its descriptor must close after the engine's.
    conn.keep(std::make_shared<dbfile::FileLock>(std::move(held.name)));
    conn.keep(std::make_shared<dbfile::FileLock>(std::move(held.file)));
    return true;
}

namespace {

// The size the file grows to with its log folded in.
std::int64_t foldedSize(db::Connection& conn)
{
    db::Statement st(conn, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
    return st.step() == db::Step::Row ? st.integer(0).value_or(0) : 0;
}

// Says that the log of `file` could not be folded into it, after the engine's `error`: what
// holds its latest changes, and what to do. `bytes` is the size the folded file would have,
// whose lack of room is named only where the disk was full.
void reportLogKept(const std::string& file, std::int64_t bytes, const db::Error& error, platform::Report& report)
{
    const std::string& failure = error.message;
    std::error_code ec;
    const std::string log = file + "-wal";
    if (std::filesystem::file_size(log, ec) == 0 || ec == std::errc::no_such_file_or_directory) {
        report.message("The database " + file + " holds all its changes, but could not be closed into one file: " +
                           failure + ". Its log " + log + " is empty and is no longer needed.",
                       platform::kAppTitle, platform::Icon::Warning);
        return;
    }
    const auto size = std::filesystem::file_size(file, ec);
    const bool full = (error.code & 0xff) == db::kErrFull;  // the extended codes keep it in the low byte
    const std::int64_t lacking = ec || !full ? 0 : bytes - std::int64_t(size);
    constexpr std::int64_t kKB = 1024;
    report.message("The database " + file + " could not be closed into one file: " + failure +
                       ". Its latest changes are in " + log +
                       ", which belongs with it: keep the two files together and never copy, move or "
                       "delete one without the other. " +
                       (lacking > 0 ? "Free at least " + std::to_string((lacking + kKB - 1) / kKB) +
                                          " KB on its disk, then open the database again to write them into it."
                                    : std::string("Open the database again to write them into it.")),
                   platform::kAppTitle, platform::Icon::Warning);
}

}  // namespace

bool closeDB(db::Connection& conn, platform::Report& report)
{
    if (!conn.isOpen())
        return true;
    const std::string file = conn.path();
    const std::int64_t bytes = foldedSize(conn);
    if (conn.close())
        return true;
    reportLogKept(file, bytes, conn.lastError(), report);
    return false;
}

bool foldLogIn(db::Connection& conn, platform::Report& report)
{
    if (!conn.isOpen() || conn.readOnly() || conn.checkpoint())
        return true;
    const db::Error failure = conn.lastError();
    reportLogKept(conn.path(), foldedSize(conn), failure, report);
    return false;
}

}  // namespace database
