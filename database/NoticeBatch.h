#pragma once

#include "database/NoticeStore.h"
#include "database/sqlite/Error.h"
#include "database/sqlite/Transaction.h"
#include "notice/NoticeRecord.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace db { class Connection; }
namespace platform { class Report; }

namespace database {

// The notices of an import, stored inside one write transaction, committed every kBatchNotices
// notices or after the batch time, whichever comes first, and whenever asked (before the user is
// asked or told anything): a kill loses at most the notices since the last commit, each whole or
// absent. Notices are named by their number in the file. Where no transaction can begin, each
// notice commits on its own.
//
// A notice is written without a savepoint of its own, into a run of at most kRunNotices notices
// under one savepoint, whose records the batch keeps. A notice refused part way undoes the run;
// the run's notices are written again and the refused one is stored as storeNtc stores it, in a
// savepoint of its own: the batch then holds what one savepoint per notice would have left.
class NoticeBatch {
public:
    static constexpr int kBatchNotices = 500;
    static constexpr int kRunNotices = 100;
    /// The page cache an import works with: the random inserts into the indexes of frequency
    /// and reference of a large file then stay in memory between commits.
    static constexpr int kCacheKiB = 16384;

    /// `lost` hears of each commit that could not be made: the notices it held, in order, and
    /// the engine's reason.
    using Lost = std::function<void(const std::vector<std::int32_t>& notices, const db::Error& reason)>;

    NoticeBatch(db::Connection& conn, std::chrono::milliseconds time, Lost lost);
    /// Commits what it holds, and gives the connection back its page cache.
    ~NoticeBatch();
    NoticeBatch(const NoticeBatch&) = delete;
    NoticeBatch& operator=(const NoticeBatch&) = delete;

    /// Stores notice `n` into the batch, or alone: a contour notice, which may ask about a
    /// stored contour, after the batch is committed (and not at all when the database's files
    /// failed that commit). What storing has to say goes to `report`, once, as storeNtc says it.
    /// True when the notice was stored; else `why` says why.
    bool store(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour, platform::Report& report,
               db::Error& why);
    /// Commits the notices held. A batch the engine rolled back on a failure, or that cannot
    /// commit, is lost: `lost` hears which notices it held, and this is false.
    bool commit();
    /// Rolls back every change open on the connection (a notice whose store waits for a
    /// question, which the batch commits before); notices held with it are lost.
    void abandonOpenChange();

private:
    // Stores the notice, as store says; the connection's last error says why it was refused.
    bool attempt(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour, platform::Report& report);
    // Begins the transaction and the run when none is open.
    void open();
    // A batch the engine rolled back on a failure is lost: `lost` hears of it at once.
    void endedByEngine();
    // After notice `n` was stored, into the batch or alone; commits a batch that is full or old.
    void stored(std::int32_t n);
    // Stores the notice in a savepoint of its own (storeNtc), into the batch or alone.
    bool storeOnItsOwn(std::int32_t n, const notice::NoticeRecord& rec, ContourOutcome& contour,
                       platform::Report& report);
    // Keeps the record of a notice written into the run; a full run is released into the batch.
    void keep(const notice::NoticeRecord& rec);
    // Undoes the run and writes its notices again, the run then released; a run that cannot be
    // written again (the disk filled since) is lost with the batch.
    void redoRun();
    void endRun();

    db::Connection& m_conn;
    std::chrono::milliseconds m_time;
    Lost m_onLost;
    std::optional<db::Transaction> m_tx;
    std::chrono::steady_clock::time_point m_started;
    std::vector<std::int32_t> m_held;  // the notices stored since the last commit
    std::string m_cacheBefore;  // the connection's cache size before, "" when unknown
    bool m_runOpen = false;                // the run's savepoint is open
    std::vector<notice::NoticeRecord> m_run;  // the records of the run, the first m_runSize in use
    std::size_t m_runSize = 0;
};

}  // namespace database
