/*
 * Rewrites a stored notice in one transaction. updateNtc sends a contour notice to the contour
 * update and any other notice to updateFMTVTerraTable, which updates the fmtv_terra row in place
 * and then its dependent tables. Most dependent tables are refreshed by deleting every row of the
 * terrakey and writing the record's rows again, so an unflagged list leaves none; the operating
 * period is instead updated in its first row. Steps are chained through a running ok flag: the
 * first failure is reported where it happens, the remaining steps are skipped, and endNtcTrans
 * receives the result.
 */
#include "database/NoticeUpdate.h"

#include "database/NoticeOperation.h"
#include "database/FieldColumns.h"
#include "database/KeyCounters.h"
#include "database/NoticeDelete.h"
#include "database/NoticeStore.h"
#include "database/KeyRows.h"
#include "database/ZelStore.h"
#include "database/ZelUpdate.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Statement.h"
#include "database/sqlite/Transaction.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeRules.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace database {
namespace {

using notice::NoticeRecord;

// The pattern lists by the polarisation they are stored under.
constexpr std::pair<notice::Component, const char*> kPatterns[] = {
    {notice::Component::Horizontal, "H"},
    {notice::Component::Vertical, "V"},
};

// The stored target key: nothing when the notice has none; false on an error (reported).
bool storedTarget(std::int32_t terrakey, std::optional<std::int32_t>& target, bool& found, db::Connection& conn,
                  platform::Report& report)
{
    static constexpr const char* kProc = "updateFMTVTerraTable";
    db::Statement st(conn, "SELECT Target FROM fmtv_terra WHERE terrakey = ?");  // the key is unique
    st.bind(1, std::int64_t(terrakey));
    // Only the first result row is read. found stays false when the terrakey has no row, and
    // target stays empty both then and when the stored Target is null.
    const db::Step step = st.step();
    if (step == db::Step::Failed)
        return reportDbErr(conn, kProc, report);
    found = step == db::Step::Row;
    if (!found || st.isNull(0))
        return true;
    const std::optional<std::int64_t> key = st.integer(0);
    // A stored value outside 32 bits, such as 3000000000, or one not read as an integer, is
    // reported as an overflow with the stored text rather than truncated into a key.
    if (!key || *key < std::numeric_limits<std::int32_t>::min() || *key > std::numeric_limits<std::int32_t>::max()) {
        reportErr(notice::kErrOverflow, kProc, "Overflow: Target " + st.text(0), report);
        return false;
    }
    target = std::int32_t(*key);
    return true;
}

// Operating period, coordination lists and antenna tables of an addition or modification.
bool updateLists(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    // Digital and contour notice types leave their op_prd rows as they are.
    const std::string& type = rec.notice_typ;
    if (!notice::isDigital(type) && !notice::isContour(type) &&
        !updateFMTVOpPrdTable(rec.opPeriod, terrakey, conn, report))
        return false;
    // The three coordination lists are rewritten for every type that reaches here. Each delete
    // runs even when its list is unflagged, which empties that table for the key.
    if (!updateCoordSection(rec.coordAdm, terrakey, conn, report) ||
        !updateCoordASection(rec.zel.coordA, terrakey, conn, report) ||
        !updateCoordOSection(rec.zel.coordO, terrakey, conn, report))
        return false;
    // For an allotment the antenna height and pattern tables are left untouched.
    if (notice::isAllotment(type))
        return true;
    if (!updateAntHgtSection(rec, terrakey, conn, report))
        return false;
    // Each polarisation's pattern is rewritten only when rewritesPattern allows it for the
    // record's polarisation and directivity; otherwise its stored rows stay.
    for (const auto& [component, polar] : kPatterns)
        if (notice::rewritesPattern(rec.polar, rec.ant_dir, component) &&
            !updateAttnSection(rec, terrakey, polar, conn, report))
            return false;
    return true;
}

using ListWriter = bool (*)(const notice::AdmList&, std::int32_t, db::Connection&, platform::Report&);

// Deletes every row of the key with deleteSql, then writes the list only when its flag is set; the
// writer is skipped after a failed delete.
bool updateAdmRows(const char* procedure, const char* deleteSql, ListWriter write, const notice::AdmList& list,
                   std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    return runWithKey(conn, deleteSql, terrakey, procedure, report) &&
           (!list.flag || write(list, terrakey, conn, report));
}

}  // namespace

// key is the contourkey for a contour notice and the terrakey otherwise. Every write runs in the
// transaction opened here, and endNtcTrans receives whether all of them succeeded.
bool updateNtc(const NoticeRecord& rec, std::int32_t key, db::Connection& conn, platform::Report& report)
{
    db::Transaction tx(conn);
    // When the transaction did not start, the failure is reported and no update is tried.
    bool ok = tx.active() || reportDbErr(conn, "updateNtc", report);
    if (ok)
        ok = notice::isContour(rec.notice_typ) ? updateZEL04Contour(rec, key, conn, report)
                                               : updateFMTVTerraTable(rec, key, conn, report);
    return endNtcTrans(ok, tx, report);
}

// Updates the fmtv_terra row in place, then the target, remarks, list and digital-element tables.
// The terra row must already exist; failures are only reported, and undoing them is left to the
// enclosing transaction.
bool updateFMTVTerraTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                          platform::Report& report)
{
    std::optional<std::int32_t> target;
    bool found = false;
    if (!storedTarget(terrakey, target, found, conn, report))
        return false;
    if (!found)
        return notUniqueForUpdate(report);

    auto row = db::RowWriter::update(conn, "fmtv_terra", "terrakey", terrakey);
    forEachColumn(notice::Table::Terra, rec,
                  [&](const notice::NoticeField&, const char* column, const std::string& value) {
                      // The address comparison matches only when forEachColumn passes the record's
                      // own tran_sys member, not another field that happens to hold equal text.
                      if (&value == &rec.tran_sys && value.empty())
                          return;  // an empty transmission system keeps the stored one
                      row.setOrNull(column, withPolarPowers(rec, value));
                  });
    const bool targeted = notice::hasTarget(rec.intent);
    bool ok = true;
    bool newTarget = false;
    std::int32_t targetKey = target.value_or(0);
    // There are four cases. A target given up clears the Target column and deletes its fmtv_target
    // row, and a new target draws a key that the Target column takes. With a target both before
    // and after, or with neither, the stored key stays.
    if (!targeted && target) {
        row.setOrNull("Target", "");
        ok = deleteOneFromFMTVTarget(targetKey, conn, report);
    } else if (targeted && !target) {
        // The key is drawn before row.run so the terra row written below already points to it; the
        // fmtv_target row itself is inserted only after the terra row.
        ok = writeTargetTable(targetKey, conn, report);
        row.set("Target", std::int64_t(targetKey));
        newTarget = true;
    }
    // A notice that does not describe a station loses its operating period, antenna heights,
    // coordination rows and both patterns before its row is updated.
    if (ok && !notice::describesStation(rec.intent))  // a suppression or withdrawal
        ok = deleteFromOpPrd(terrakey, conn, report) && deleteFromAntHgt(terrakey, conn, report) &&
             deleteFromCoord(terrakey, conn, report) && deleteFromAntDiagr(terrakey, "H", conn, report) &&
             deleteFromAntDiagr(terrakey, "V", conn, report);
    // The terra row is written only after every earlier step succeeded, so a failed delete leaves
    // it unwritten too.
    ok = ok && (row.run() || reportDbErr(conn, "updateFMTVTerraTable", report));
    // A target kept from before is updated, which requires exactly one fmtv_target row for its
    // key.
    if (ok && targeted)
        ok = newTarget ? writeToFMTVTargetTable(rec.target, targetKey, conn, report)
                       : updateFMTVTargetTable(rec.target, targetKey, conn, report);
    ok = ok && updateFMTVRmksTable(rec.remarks, terrakey, conn, report);
    // The lists are rewritten only for station-describing intents, whose rows were not deleted
    // above.
    if (ok && notice::describesStation(rec.intent))
        ok = updateLists(rec, terrakey, conn, report);
    if (ok && !notice::isAnalogue(rec.notice_typ))
        ok = udpateZEL04ElementTable(rec, terrakey, conn, report);
    return ok;
}

// Overwrites every target column from the given target. The key must have exactly one row, and a
// failed count query is reported as a database error.
bool updateFMTVTargetTable(const notice::TargetRef& target, std::int32_t targetKey, db::Connection& conn,
                           platform::Report& report)
{
    static constexpr const char* kProc = "updateFMTVTargetTable";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM fmtv_target WHERE Target = ?", targetKey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    if (*rows != 1)
        return notUniqueForUpdate(report);
    auto row = db::RowWriter::update(conn, "fmtv_target", "Target", targetKey);
    // An otherwise empty record carries this target, so forEachColumn over the Target table reads
    // its fields.
    NoticeRecord holder;  // the target's fields are addressed through a record
    holder.target = target;
    forEachColumn(notice::Table::Target, holder,
                  [&row](const notice::NoticeField&, const char* column, const std::string& value) {
                      row.setOrNull(column, value);
                  });
    return row.run() || reportDbErr(conn, kProc, report);
}

// Every remarks row of the key is deleted and the text is written again, so a shorter text leaves
// no stale rows.
bool updateFMTVRmksTable(const std::string& remarks, std::int32_t terrakey, db::Connection& conn,
                         platform::Report& report)
{
    return runWithKey(conn, "DELETE FROM fmtv_rmks WHERE terrakey = ?", terrakey, "updateFMTVRmksTable", report) &&
           writeToFMTVRmksTable(remarks, terrakey, conn, report);
}

bool updateFMTVOpPrdTable(const notice::FlaggedPair& opPeriod, std::int32_t terrakey, db::Connection& conn,
                          platform::Report& report)
{
    static constexpr const char* kProc = "updateFMTVOpPrdTable";
    // Only the lowest-rowid row of the key is updated and any further rows keep their values; a
    // key with no row gets one inserted.
    std::optional<std::int64_t> first;  // the row the reader shows
    {
        db::Statement st(conn, "SELECT rowid FROM fmtv_op_prd WHERE terrakey = ? ORDER BY rowid LIMIT 1");
        st.bind(1, std::int64_t(terrakey));
        const db::Step step = st.step();
        if (step == db::Step::Failed)
            return reportDbErr(conn, kProc, report);
        if (step == db::Step::Row)
            first = st.integer(0);
    }
    if (!first)
        return writeToFMTVOpPrdTable(opPeriod, terrakey, conn, report);
    return db::RowWriter::update(conn, "fmtv_op_prd", "rowid", *first)
               .setOrNull("op_hh_fr", opPeriod.first)
               .setOrNull("op_hh_to", opPeriod.second)
               .run() ||
           reportDbErr(conn, kProc, report);
}

bool updateCoordSection(const notice::AdmList& list, std::int32_t terrakey, db::Connection& conn,
                        platform::Report& report)
{
    return updateAdmRows("updateCoordSection", "DELETE FROM fmtv_coord WHERE terrakey = ?", writeCoordList, list,
                         terrakey, conn, report);
}

bool updateCoordASection(const notice::AdmList& list, std::int32_t terrakey, db::Connection& conn,
                         platform::Report& report)
{
    return updateAdmRows("updateCoordASection", "DELETE FROM zel_coord_analog_KOLV WHERE terrakey = ?",
                         writeCoordAList, list, terrakey, conn, report);
}

bool updateCoordOSection(const notice::AdmList& list, std::int32_t terrakey, db::Connection& conn,
                         platform::Report& report)
{
    return updateAdmRows("updateCoordOSection", "DELETE FROM zel_coord_other_service WHERE terrakey = ?",
                         writeCoordOList, list, terrakey, conn, report);
}

// Heights are always deleted and written again with no flag check here; which slots produce rows
// is decided by writeAntHgtList.
bool updateAntHgtSection(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                         platform::Report& report)
{
    return runWithKey(conn, "DELETE FROM fmtv_ant_hgt WHERE terrakey = ?", terrakey, "updateAntHgtSection",
                      report) &&
           writeAntHgtList(rec, terrakey, conn, report);
}

bool updateAttnSection(const NoticeRecord& rec, std::int32_t terrakey, const std::string& polar,
                       db::Connection& conn, platform::Report& report)
{
    // Only the rows of this polarisation are deleted, so the other polarisation's pattern stays.
    db::Statement del(conn, "DELETE FROM fmtv_ant_diag WHERE terrakey = ? AND polar = ?");
    del.bind(1, std::int64_t(terrakey)).bind(2, polar);
    if (!del.run())
        return reportDbErr(conn, "updateAttnSection", report);
    // The reader puts an azimuth a into slot a/10: a pattern need not hold slot 0.
    const auto anyFlagged = [](const notice::AzimuthSlots& slots) {
        return std::any_of(slots.begin(), slots.end(), [](const notice::FlaggedPair& s) { return s.flag; });
    };
    // Writing is skipped unless some slot is flagged. For example, an azimuth of 90 sits in slot 9
    // with slot 0 empty, and it still counts.
    if (polar == "H")
        return !anyFlagged(rec.attnH) || writeAntDiagHList(rec, terrakey, conn, report);
    if (polar == "V")
        return !anyFlagged(rec.attnV) || writeAntDiagVList(rec, terrakey, conn, report);
    // A polar other than H or V only deletes its rows and succeeds.
    return true;
}

}  // namespace database
