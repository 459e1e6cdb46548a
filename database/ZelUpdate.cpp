/*
 * Updates a stored digital-plan notice table by table: its element row, then its single-frequency
 * network row, then its allotment row with that allotment's sub-areas. Each step first counts the
 * rows under the key. When there is not exactly one row, it hands over to the matching insert
 * function from ZelStore instead of updating. A database failure is reported under the function's
 * own name and returns false, which stops the chain.
 */
#include "database/ZelUpdate.h"

#include "database/NoticeOperation.h"
#include "database/FieldColumns.h"
#include "database/NoticeDelete.h"
#include "database/KeyRows.h"
#include "database/ZelStore.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Statement.h"

namespace database {

using notice::NoticeRecord;

bool udpateZEL04ElementTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                             platform::Report& report)
{
    static constexpr const char* kProc = "udpateZEL04ElementTable";
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM zel_elements WHERE terrakey = ?", terrakey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // A notice with no stored element row, or with duplicates, is written fresh rather than
    // updated.
    if (*rows != 1)
        return writeToZEL04ElementTable(rec, terrakey, conn, report);
    // In place the conversion point is written whatever its flags say, its frequency as typed.
    auto row = db::RowWriter::update(conn, "zel_elements", "terrakey", terrakey);
    forEachColumn(notice::Table::Elements, rec,
                  [&row](const notice::NoticeField&, const char* column, const std::string& value) {
                      row.setOrNull(column, value);
                  });
    // reportDbErr's result stands in when the update fails. The network and allotment updates run
    // only after the element row has been written.
    return (row.run() || reportDbErr(conn, kProc, report)) && updateSfnIDProcTable(rec, terrakey, conn, report) &&
           updateZEL04AllotTable(rec, terrakey, conn, report);
}

bool updateSfnIDProcTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                          platform::Report& report)
{
    static constexpr const char* kProc = "updateSfnIDProcTable";
    const notice::ZEL04Elements& z = rec.zel;
    // A network row belongs to the notice only when the notice gives an sfn id or an allotment id.
    const bool named = !z.sfn_id.empty() || !z.adm_allot_id.empty();
    const auto rows = countKeyRows(conn, "SELECT count(*) FROM zel_sfnID_proc WHERE terrakey = ?", terrakey);
    if (!rows)
        return reportDbErr(conn, kProc, report);
    // Without a single stored row, an unnamed notice needs nothing, and a named one gets a new row
    // reported under this function's name.
    if (*rows != 1)
        return !named || writeToSfnIDProcTable(rec, terrakey, conn, report, kProc);
    // A stored row that the notice no longer names is deleted.
    if (!named)
        return runWithKey(conn, "DELETE FROM zel_sfnID_proc WHERE terrakey = ?", terrakey, kProc, report);
    return db::RowWriter::update(conn, "zel_sfnID_proc", "terrakey", terrakey)
               .set("adm", rec.adm)  // the notice's own texts are never Null here
               .setOrNull("sfn_id", z.sfn_id)
               .set("notice_typ", rec.notice_typ)
               .setOrNull("adm_allot_id", z.adm_allot_id)
               .run() ||
           reportDbErr(conn, kProc, report);
}

bool updateZEL04AllotTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                           platform::Report& report)
{
    static constexpr const char* kProc = "updateZEL04AllotTable";
    const notice::Allotment& a = rec.zel.allotment;
    int rows = 0;
    std::int64_t allotkey = 0;
    bool hadSubAreas = false;
    {
        db::Statement st(conn, "SELECT allotkey, nb_sub_areas FROM zel_allotment WHERE terrakey = ?");
        st.bind(1, std::int64_t(terrakey));
        db::Step step;
        // Every row is stepped through so it can be counted. Only the first row's key is kept,
        // along with whether its nb_sub_areas is set. With two rows, rows ends at 2 and the
        // allotment is added anew.
        while ((step = st.step()) == db::Step::Row) {
            if (++rows == 1) {
                allotkey = st.integer(0).value_or(0);  // the table's key, never Null
                hadSubAreas = !st.text(1).empty();
            }
        }
        if (step == db::Step::Failed)
            return reportDbErr(conn, kProc, report);
    }
    if (rows != 1)
        return addZEL04Allot(rec, terrakey, conn, report);
    const auto key = std::int32_t(allotkey);
    // The old sub-areas go before the row is rewritten, so that the sub-areas added below replace
    // them rather than join them.
    if (hadSubAreas && !deleteSubAreaTable(key, conn, report))
        return false;
    if (!db::RowWriter::update(conn, "zel_allotment", "allotkey", key)
             .setOrNull("allot_name", a.allot_name)
             .setOrNull("geo_area", a.geo_area)
             .setOrNull("nb_sub_areas", a.nb_sub_areas)
             .run())
        return reportDbErr(conn, kProc, report);
    // Sub-areas are added back only when the notice gives a count. An empty count ends with
    // success.
    return a.nb_sub_areas.empty() || addZEL04SubArea(rec, key, conn, report);
}

}  // namespace database
