/*
 * Writes a notice's digital elements and contours into the zel tables, within whatever transaction
 * the caller holds. The element row comes first, then an sfnID row, then an allotment whose
 * sub-areas link to contours found or created by id. A contour is looked up by id, country and
 * administration: a missing one gets a new key, a stored one without points is filled, and one
 * with points is overwritten only when the user agrees. Counts and ids are read as 16-bit numbers
 * from their leading part, and each failure is reported where it happens before false is returned.
 */
#include "database/ZelStore.h"

#include "database/NoticeOperation.h"
#include "database/FieldColumns.h"
#include "database/KeyCounters.h"
#include "database/Lookups.h"
#include "database/StoredNumbers.h"
#include "database/NoticeDelete.h"
#include "database/sqlite/RowWriter.h"
#include "database/sqlite/Statement.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeFileFormat.h"
#include "notice/NoticeRules.h"
#include "platform/Report.h"

#include <algorithm>

namespace database {
namespace {

using notice::NoticeRecord;

// A count or id as the 16-bit number it is stored by; an overflow is reported.
bool toInt16(const std::string& text, std::int16_t& out, const char* procedure, db::Connection& conn,
             platform::Report& report)
{
    // leadingInt16 reads only the leading number and rounds halves to even: "12 km" gives 12,
    // "2.5" gives 2, a text with no number gives 0, and "40000" is out of range and reported.
    const auto value = leadingInt16(text);
    if (!value)
        return reportOwnErr(conn, notice::kErrOverflow, procedure, "Overflow", report);
    out = *value;
    return true;
}

// Writes points 0 to count - 1 of the contour; true when the last written one was. A contour
// without any test point among them is refused, saying so.
bool writePoints(const NoticeRecord& rec, std::int32_t contourkey, std::int16_t count, const char* procedure,
                 db::Connection& conn, platform::Report& report)
{
    const std::vector<notice::FlaggedPair>& points = rec.zel.contour.points;
    // A count beyond the stored points is refused before any row is written, since the loop
    // indexes points directly.
    if (count > std::int16_t(points.size()))
        return reportOwnErr(conn, notice::kErrSubscript, procedure, "Subscript out of range", report);
    bool written = false;
    // Unflagged slots are skipped but keep their index, so with a count of 3 and slot 1 unflagged,
    // rows 0 and 2 are written.
    for (std::int16_t i = 0; i < count; ++i) {
        if (!points[std::size_t(i)].flag)
            continue;
        if (!writeContourPoint(contourkey, points[std::size_t(i)], i, conn, report))
            return false;
        written = true;
    }
    if (written)
        return true;
    // Nothing written means either no flagged slot within the count or a count of 0 or less, and
    // the message says which. The contour row written before stays for the caller to undo.
    const notice::Contour& c = rec.zel.contour;
    return reportRefusal(conn,
                         "The contour " + c.contour_id + " has no test point: " +
                             (count > 0 ? "none of its " + c.nb_test_pts + " (zel_nb_test_pts) is given in a <POINT>"
                                        : "zel_nb_test_pts is " + (c.nb_test_pts.empty() ? "empty" : c.nb_test_pts)),
                         procedure, platform::Icon::Warning, report);
}

// The stored contour of an id for the notice's country and administration. False when the
// look-up failed (reported under `procedure`) or met the id more than once (it said so).
struct StoredContour {
    // Result of findContour; key holds the stored contourkey when it is found.
    Lookup found = Lookup::NotFound;
    std::int32_t key = 0;
    // Whether the stored contour already has points; a contour without them is filled without
    // asking.
    bool hasPoints = false;
    std::string question;  // whether to overwrite a contour with points
};

// newPoints goes to findContour along with the outputs for points and question. An abort set by
// findContour makes this return false.
bool lookUpContour(const NoticeRecord& rec, std::int16_t contourId, std::int16_t newPoints, const char* procedure,
                   db::Connection& conn, platform::Report& report, StoredContour& out)
{
    bool abort = false;
    out.found = findContour(contourId, rec.ctry, rec.adm, out.key, abort, out.question, conn, out.hasPoints,
                            newPoints, report);
    if (out.found == Lookup::Failed)
        return reportDbErr(conn, procedure, report);
    return !abort;
}

}  // namespace

// Inserts the digital elements of a terra row, then the sfnID row when either id is given, then
// the allotment when it is flagged; a failure stops the later steps.
bool writeToZEL04ElementTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                              platform::Report& report)
{
    const notice::ZEL04Elements& z = rec.zel;
    auto row = db::RowWriter::insert(conn, "zel_elements");
    row.set("terrakey", terrakey);
    // The conversion point is stored only as far as it was given, its frequency with a point.
    setColumns(row, notice::Table::Elements, rec, [&z](const notice::NoticeField& f, const std::string& value) {
        // Conversion fields are passed as empty text when the conversion point, or its
        // coordinates, were not given.
        if (((f.flags & notice::kFlagConv) && !z.conv.flag) ||
            ((f.flags & notice::kFlagConvCoord) && !z.conv.coord.flag))
            return std::string();
        // Only the assigned conversion frequency goes through convFrequency; the address test
        // picks out that member alone.
        return &value == &z.conv.conv_freq_assgn ? notice::convFrequency(value) : value;
    });
    if (!row.run())
        return reportDbErr(conn, "writeToZEL04ElementTable", report);
    if ((!z.sfn_id.empty() || !z.adm_allot_id.empty()) && !writeToSfnIDProcTable(rec, terrakey, conn, report))
        return false;
    return !z.allotment.flag || addZEL04Allot(rec, terrakey, conn, report);
}

// Only non-empty fields are set, and procedure names the failure in the report.
bool writeToSfnIDProcTable(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                           platform::Report& report, const char* procedure)
{
    return db::RowWriter::insert(conn, "zel_sfnID_proc")
               .set("terrakey", terrakey)
               .setIfNotEmpty("adm", rec.adm)
               .setIfNotEmpty("sfn_id", rec.zel.sfn_id)
               .setIfNotEmpty("notice_typ", rec.notice_typ)
               .setIfNotEmpty("adm_allot_id", rec.zel.adm_allot_id)
               .run() ||
           reportDbErr(conn, procedure, report);
}

// Draws a new allotkey from the key table before the allotment row is inserted; sub-areas are
// written only when their count is given.
bool addZEL04Allot(const NoticeRecord& rec, std::int32_t terrakey, db::Connection& conn,
                   platform::Report& report)
{
    const notice::Allotment& a = rec.zel.allotment;
    std::int32_t allotkey = 0;
    if (!writeAllotKeyTable(allotkey, conn, report))
        return false;
    if (!db::RowWriter::insert(conn, "zel_allotment")
             .set("terrakey", terrakey)
             .set("allotkey", allotkey)
             .setIfNotEmpty("allot_name", a.allot_name)
             .setIfNotEmpty("geo_area", a.geo_area)
             .setIfNotEmpty("nb_sub_areas", a.nb_sub_areas)
             .run())
        return reportDbErr(conn, "addZEL04Allot", report);
    return a.nb_sub_areas.empty() || addZEL04SubArea(rec, allotkey, conn, report);
}

bool addZEL04SubArea(const NoticeRecord& rec, std::int32_t allotkey, db::Connection& conn,
                     platform::Report& report)
{
    static constexpr const char* kProc = "addZEL04SubArea";
    const auto& ids = rec.zel.allotment.contour_id;
    std::int16_t count = 0;
    if (!toInt16(rec.zel.allotment.nb_sub_areas, count, kProc, conn, report))
        return false;
    // Only as many ids as both the count and the id list allow are read. A count of 12 with 10 ids
    // reads 10 and reports the excess, and a count of 0 or less reads none.
    const std::int16_t slots = std::min(count, std::int16_t(ids.size()));
    bool any = false;
    for (std::int16_t i = 0; i < slots; ++i) {
        const std::string& id = ids[std::size_t(i)];
        if (id.empty())
            continue;
        any = true;
        std::int16_t contourId = 0;
        if (!toInt16(id, contourId, kProc, conn, report))
            return false;
        StoredContour stored;
        // Sub-areas are looked up with 0 new points. An id not yet stored gets a contour row
        // holding just its id, country and administration, with no points.
        if (!lookUpContour(rec, contourId, 0, kProc, conn, report, stored))
            return false;
        std::int32_t contourkey = stored.key;
        if (stored.found == Lookup::NotFound) {
            if (!writeContourKeyTable(contourkey, conn, report))
                return false;
            if (!db::RowWriter::insert(conn, "zel_contour")
                     .set("contourkey", contourkey)
                     .set("contour_id", id)
                     .set("ctry", rec.ctry)
                     .set("adm", rec.adm)
                     .run())
                return reportDbErr(conn, kProc, report);
        }
        // Every sub-area, new or found, is linked to the allotment by its contourkey.
        if (!db::RowWriter::insert(conn, "zel_sub_area").set("allotkey", allotkey).set("contourkey", contourkey).run())
            return reportDbErr(conn, kProc, report);
    }
    // A count beyond the ten ids ends the sub-areas there; the ten stand.
    if (count > slots)
        reportTooManySubAreas(kProc, report);
    // Without any non-empty id among the slots read, the allotment is refused.
    return any || reportRefusal(conn,
                                "The allotment gives no contour id (zel_contour_id) for its sub-areas: "
                                "zel_nb_sub_areas is " + rec.zel.allotment.nb_sub_areas,
                                kProc, platform::Icon::Warning, report);
}

// Sets outcome.status to 1 when a contour is added or one without points is filled, and to 2, with
// the key, when the user agreed to overwrite. It sets 0 when the user declined, which still
// returns true and writes nothing.
bool addZEL04Contour(const NoticeRecord& rec, db::Connection& conn, ContourOutcome& outcome, bool forceNew,
                     platform::Report& report)
{
    static constexpr const char* kProc = "addZEL04Contour";
    // forceNew skips the look-up and leaves outcome unchanged.
    if (forceNew)
        return addNewContour(rec, conn, report);
    const notice::Contour& c = rec.zel.contour;
    std::int16_t contourId = 0, newPoints = 0;
    // Both numbers are parsed before the look-up, so an overflow in either stops before any
    // look-up or write.
    if (!toInt16(c.contour_id, contourId, kProc, conn, report) || !toInt16(c.nb_test_pts, newPoints, kProc, conn, report))
        return false;
    StoredContour stored;
    if (!lookUpContour(rec, contourId, newPoints, kProc, conn, report, stored))
        return false;
    const std::int32_t contourkey = stored.key;
    if (stored.found == Lookup::NotFound) {
        if (!addNewContour(rec, conn, report))
            return false;
        outcome.status = 1;
        return true;
    }
    if (!stored.hasPoints) {
        outcome.status = 1;  // a placeholder is filled without asking
        return updateZEL04Contour(rec, contourkey, conn, report);
    }
    if (!report.askYesNo(stored.question, "Duplicate ContourID")) {
        outcome.status = 0;
        return true;
    }
    outcome.status = 2;
    outcome.overwrittenContourKey = contourkey;
    return updateZEL04Contour(rec, contourkey, conn, report);
}

// The count is parsed before a key is drawn, so an overflow leaves no key drawn by this call.
bool addNewContour(const NoticeRecord& rec, db::Connection& conn, platform::Report& report)
{
    static constexpr const char* kProc = "addNewContour";
    const notice::Contour& c = rec.zel.contour;
    std::int16_t count = 0;
    if (!toInt16(c.nb_test_pts, count, kProc, conn, report))
        return false;
    std::int32_t contourkey = 0;
    if (!writeContourKeyTable(contourkey, conn, report))
        return false;
    if (!db::RowWriter::insert(conn, "zel_contour")
             .set("contourkey", contourkey)
             .setIfNotEmpty("contour_id", c.contour_id)
             .setIfNotEmpty("ctry", rec.ctry)
             .setIfNotEmpty("adm", rec.adm)
             .setIfNotEmpty("nb_test_pts", c.nb_test_pts)
             .setIfNotEmpty("remarks", rec.remarks)
             .run())
        return reportDbErr(conn, kProc, report);
    return writePoints(rec, contourkey, count, kProc, conn, report);
}

// test_pt is the point's slot index. Longitude comes from first and latitude from second, each
// split into degrees, minutes, seconds and hemisphere, with empty parts left unset.
bool writeContourPoint(std::int32_t contourkey, const notice::FlaggedPair& point, std::int16_t testPt,
                       db::Connection& conn, platform::Report& report)
{
    return db::RowWriter::insert(conn, "zel_contour_pt")
               .set("contourkey", contourkey)
               .set("test_pt", std::int64_t(testPt))
               .setIfNotEmpty("long_deg", notice::getLongDeg(point.first))
               .setIfNotEmpty("long_min", notice::getLongMin(point.first))
               .setIfNotEmpty("long_sec", notice::getLongSec(point.first))
               .setIfNotEmpty("long_ew", notice::getLongEW(point.first))
               .setIfNotEmpty("lat_deg", notice::getLatDeg(point.second))
               .setIfNotEmpty("lat_min", notice::getLatMin(point.second))
               .setIfNotEmpty("lat_sec", notice::getLatSec(point.second))
               .setIfNotEmpty("lat_ns", notice::getLatNS(point.second))
               .run() ||
           reportDbErr(conn, "writeContourPoint", report);
}

// Overwrites a stored contour: only non-empty fields replace stored ones, and any stored points
// are deleted before the given ones are written.
bool updateZEL04Contour(const NoticeRecord& rec, std::int32_t contourkey, db::Connection& conn,
                        platform::Report& report)
{
    static constexpr const char* kProc = "updateZEL04Contour";
    const notice::Contour& c = rec.zel.contour;
    std::int16_t count = 0;
    if (!toInt16(c.nb_test_pts, count, kProc, conn, report))
        return false;
    // Refuse a record whose point list is shorter than its count before anything is written.
    if (count > std::int16_t(c.points.size()))
        return reportOwnErr(conn, notice::kErrSubscript, kProc, "Subscript out of range", report);
    db::Statement rows(conn, "SELECT count(*) FROM zel_contour WHERE contourkey = ?");
    rows.bind(1, std::int64_t(contourkey));
    if (rows.step() != db::Step::Row)
        return reportDbErr(conn, kProc, report);
    // The contourkey must match exactly one row; otherwise the update is refused before anything
    // is written.
    if (rows.integer(0) != 1)
        return reportRefusal(conn, "updateZEL04Contour: The sub area unique. Please consult the administrator!",
                             "Update Error", platform::Icon::Warning, report);
    if (!db::RowWriter::update(conn, "zel_contour", "contourkey", contourkey)
             .setIfNotEmpty("contour_id", c.contour_id)
             .setIfNotEmpty("ctry", rec.ctry)
             .setIfNotEmpty("adm", rec.adm)
             .setIfNotEmpty("nb_test_pts", c.nb_test_pts)
             .setIfNotEmpty("remarks", rec.remarks)
             .run())
        return reportDbErr(conn, kProc, report);
    // Points are deleted only when the look-up found some; a failed look-up is reported as a
    // database error.
    const Lookup stored = contourHasPoints(contourkey, conn);
    if (stored == Lookup::Failed)
        return reportDbErr(conn, kProc, report);
    if (stored == Lookup::Found && !deleteContourPointTable(contourkey, conn, report))
        return false;
    return writePoints(rec, contourkey, count, kProc, conn, report);
}

}  // namespace database
