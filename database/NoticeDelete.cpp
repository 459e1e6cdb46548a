/*
 * Deletes a notice and the rows that hang off it, and offers smaller deletes that other notice
 * operations use one table at a time. deleteNtc runs the whole removal in one transaction and
 * hands the outcome to endNtcTrans, which commits only when every step succeeded. The single-table
 * helpers count the rows for their key before deleting, so an unexpected count can be reported
 * rather than silently acted on. Each helper returns false on a database failure after reporting
 * it through reportDbErr. Each helper leaves committing to its caller's transaction.
 */
#include "database/NoticeDelete.h"

#include "database/NoticeOperation.h"
#include "database/KeyRows.h"
#include "database/sqlite/Statement.h"
#include "database/sqlite/Transaction.h"
#include "platform/Report.h"

#include <optional>

namespace database {
namespace {

// Tables whose rows belong to a notice through its terrakey.
constexpr const char* kNoticeTables[] = {"fmtv_op_prd",  "fmtv_rmks",      "fmtv_coord",
                                         "fmtv_ant_hgt", "fmtv_ant_diag",  "zel_elements",
                                         "zel_sfnID_proc", "zel_coord_analog_KOLV", "zel_coord_other_service"};

// Shows a warning about unexpected row counts; returns false so a caller can return its result
// directly.
bool corrupted(const char* text, platform::Report& report)
{
    report.message(text, "Database error", platform::Icon::Warning);
    return false;
}

}  // namespace

bool deleteNtc(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    db::Transaction tx(conn);
    // reportDbErr runs only when the transaction could not begin; its false result then skips
    // every delete below.
    bool ok = tx.active() || reportDbErr(conn, "deleteNtc", report);
    if (ok) {
        // The target key must be read before the notice's row goes.
        db::Statement target(conn, "SELECT Target FROM fmtv_terra WHERE terrakey = ?");
        target.bind(1, std::int64_t(terrakey));
        // A missing row (Done) is not a failure here: it only leaves no target key, and the
        // deletes still run.
        const db::Step step = target.step();
        // The key is taken only from a returned row, so Done or Failed leave targetKey empty.
        const std::optional<std::int64_t> targetKey = step == db::Step::Row ? target.integer(0) : std::nullopt;
        ok = step != db::Step::Failed || reportDbErr(conn, "deleteNtc", report);
        // The sub-area cleanup comes first because its queries find the notice's contours and
        // sub-areas through zel_allotment rows that it deletes last.
        ok = ok && deleteLinkSubArea(terrakey, conn, report) && deleteOneFromFMTVTerra(terrakey, conn, report);
        // Runs only when a key was read, so a notice without a target deletes nothing from
        // fmtv_target.
        if (ok && targetKey)
            ok = runWithKey(conn, "DELETE FROM fmtv_target WHERE Target = ?", *targetKey, "deleteNtc", report);
        for (const char* table : kNoticeTables) {
            // The first failing delete stops the loop; the transaction is then rolled back by
            // endNtcTrans.
            if (!ok)
                break;
            ok = runWithKey(conn, std::string("DELETE FROM ") + table + " WHERE terrakey = ?", terrakey,
                            "deleteNtc", report);
        }
    }
    // Commits when every step succeeded; otherwise rolls back and says the data was not saved.
    return endNtcTrans(ok, tx, report);
}

bool deleteLinkSubArea(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteLinkSubArea";
    // Placeholders (no test points) used only by this notice's sub-areas go with it.
    return runWithKey(conn,
                      "DELETE FROM zel_contour WHERE nb_test_pts IS NULL AND contourkey IN ("
                      " SELECT s.contourkey FROM zel_sub_area s JOIN zel_allotment a ON a.allotkey = s.allotkey"
                      " WHERE a.terrakey = ?1)"
                      " AND contourkey NOT IN ("
                      " SELECT s.contourkey FROM zel_sub_area s WHERE s.allotkey NOT IN ("
                      " SELECT allotkey FROM zel_allotment WHERE terrakey = ?1))",
                      terrakey, kProc, report) &&
           runWithKey(conn,
                      "DELETE FROM zel_sub_area WHERE allotkey IN"
                      " (SELECT allotkey FROM zel_allotment WHERE terrakey = ?)",
                      terrakey, kProc, report) &&
           runWithKey(conn, "DELETE FROM zel_allotment WHERE terrakey = ?", terrakey, kProc, report);
}

bool deleteOneFromFMTVTerra(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteOneFromFMTVTerra";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM fmtv_terra WHERE terrakey = ?", terrakey);
    // An empty count means the count query itself failed.
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // Zero or several rows are both refused, and nothing is deleted.
    if (*rows != 1)
        return corrupted(kNotUnique, report);
    return runWithKey(conn, "DELETE FROM fmtv_terra WHERE terrakey = ?", terrakey, kProc, report);
}

bool deleteOneFromFMTVTarget(std::int32_t targetKey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteOneFromFMTVTarget";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM fmtv_target WHERE Target = ?", targetKey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // Zero or several rows are reported, but return true so the calling operation keeps going with
    // nothing deleted.
    if (*rows != 1) {
        corrupted(kNotUnique, report);
        return true;  // the update that asked goes on
    }
    return runWithKey(conn, "DELETE FROM fmtv_target WHERE Target = ?", targetKey, kProc, report);
}

bool deleteFromOpPrd(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteFromOpPrd";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM fmtv_op_prd WHERE terrakey = ?", terrakey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // Deletes only when exactly one row exists; zero or several rows return true without deleting
    // or reporting.
    return *rows != 1 || runWithKey(conn, "DELETE FROM fmtv_op_prd WHERE terrakey = ?", terrakey, kProc, report);
}

bool deleteFromAntHgt(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    return runWithKey(conn, "DELETE FROM fmtv_ant_hgt WHERE terrakey = ?", terrakey, "deleteFromAntHgt", report);
}

bool deleteFromCoord(std::int32_t terrakey, db::Connection& conn, platform::Report& report)
{
    return runWithKey(conn, "DELETE FROM fmtv_coord WHERE terrakey = ?", terrakey, "deleteFromCoord", report);
}

bool deleteFromAntDiagr(std::int32_t terrakey, const std::string& polar, db::Connection& conn,
                        platform::Report& report)
{
    db::Statement st(conn, "DELETE FROM fmtv_ant_diag WHERE terrakey = ? AND polar = ?");
    st.bind(1, std::int64_t(terrakey)).bind(2, polar);
    return st.run() || reportDbErr(conn, "deleteFromAntDiagr", report);
}

bool deleteSubAreaTable(std::int32_t allotkey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteSubAreaTable";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM zel_sub_area WHERE allotkey = ?", allotkey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // An allotment without a single sub-area row is reported as corrupted and fails.
    if (*rows < 1)
        return corrupted("deleteSubAreaTable: The allotment is corrupted. Please consult the administrator!",
                         report);
    return runWithKey(conn, "DELETE FROM zel_sub_area WHERE allotkey = ?", allotkey, kProc, report);
}

bool deleteContourPointTable(std::int32_t contourkey, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "deleteContourPointTable";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM zel_contour_pt WHERE contourkey = ?", contourkey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // A count of 0 or 1 is refused as corrupted; two or more rows are deleted.
    if (*rows < 2)
        return corrupted(
            "deleteContourPointTable: The contour point is corrupted. Please consult the administrator!", report);
    return runWithKey(conn, "DELETE FROM zel_contour_pt WHERE contourkey = ?", contourkey, kProc, report);
}

}  // namespace database
