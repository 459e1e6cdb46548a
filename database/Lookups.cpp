/*
 * Finds stored notices and contours by the values a new one brings, binding each query from the
 * arguments and reading it through firstKey or its own loop of steps. Results come back as a
 * Lookup. A Null key or a missing notice type is recorded on the connection through conn.fail.
 * Only a contour id matched more than once is shown to the user.
 */
#include "database/Lookups.h"

#include "database/NoticeOperation.h"
#include "database/StoredNumbers.h"
#include "database/sqlite/Connection.h"
#include "database/sqlite/Statement.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "platform/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace database {
namespace {

// Runs a query of keys; Found with the first row's key when any row matches.
Lookup firstKey(db::Connection& conn, db::Statement& st, const char* column, std::int32_t& key)
{
    // No row gives NotFound and a failed step gives Failed, so an empty answer stays apart from an
    // error.
    if (const db::Step step = st.step(); step != db::Step::Row)
        return step == db::Step::Failed ? Lookup::Failed : Lookup::NotFound;
    const auto value = st.integer(column);
    if (!value) {
        conn.fail(notice::kErrInvalidNull, std::string("Invalid use of Null in ") + column);
        return Lookup::Failed;
    }
    key = std::int32_t(*value);
    return Lookup::Found;
}

}  // namespace

Lookup findSameFreqCoordAdm(const std::string& freq, const std::string& longDeg, const std::string& longMin,
                            const std::string& longSec, const std::string& longEW, const std::string& latDeg,
                            const std::string& latMin, const std::string& latSec, const std::string& latNS,
                            const std::string& adm, std::int32_t& key, db::Connection& conn)
{
    const auto f = parseNumber(freq);
    const auto seconds = [](const std::string& s) {
        // Only seconds may be blank, and they count as 0 to match the IFNULL in the query.
        return notice::trimValue(s).empty() ? std::optional<std::int16_t>(0) : parseInt16(s);
    };
    const std::optional<std::int16_t> parts[] = {parseInt16(longDeg), parseInt16(longMin), seconds(longSec),
                                                 parseInt16(latDeg),  parseInt16(latMin),  seconds(latSec)};
    // Every argument is parsed before any is checked. One that fails makes the whole look-up
    // NotChecked without touching the database.
    if (!f)
        return Lookup::NotChecked;
    for (const auto& p : parts)
        if (!p)
            return Lookup::NotChecked;
    // A notice stored without seconds has Null there.
    db::Statement st(conn,
                     "SELECT terrakey FROM fmtv_terra WHERE freq_assgn = CAST(? AS REAL) AND long_deg = ? AND long_min = ?"
                     " AND IFNULL(long_sec, 0) = ? AND long_ew = ? AND lat_deg = ? AND lat_min = ?"
                     " AND IFNULL(lat_sec, 0) = ? AND lat_ns = ? AND adm = ? ORDER BY terrakey LIMIT 1");
    // The text, so that SQLite turns it into the same number as it did the stored one.
    std::string freqText = notice::trimValue(freq);
    // Example: "+98.5" is bound as "98.5", the text CAST turns into a REAL.
    if (freqText.starts_with('+'))
        freqText.erase(0, 1);
    // The hemisphere letters and administration are bound as given, without trimming.
    st.bind(1, freqText)
        .bind(2, std::int64_t(*parts[0]))
        .bind(3, std::int64_t(*parts[1]))
        .bind(4, std::int64_t(*parts[2]))
        .bind(5, longEW)
        .bind(6, std::int64_t(*parts[3]))
        .bind(7, std::int64_t(*parts[4]))
        .bind(8, std::int64_t(*parts[5]))
        .bind(9, latNS)
        .bind(10, adm);
    return firstKey(conn, st, "terrakey", key);
}

Lookup findSameAdmRefId(const std::string& admRefId, const std::string& adm, std::int32_t& key,
                        db::Connection& conn)
{
    db::Statement st(conn,
                     "SELECT terrakey FROM fmtv_terra WHERE adm_ref_id = ? AND adm = ? ORDER BY terrakey LIMIT 1");
    st.bind(1, admRefId).bind(2, adm);
    return firstKey(conn, st, "terrakey", key);
}

Lookup getLastTerraKey(db::Connection& conn, std::int32_t& key)
{
    db::Statement st(conn, "SELECT terrakey FROM Fmtv_keys ORDER BY rowid LIMIT 1");
    std::int32_t next = 0;
    const Lookup found = firstKey(conn, st, "terrakey", next);
    // `key` is written only when a row is found. Example: a stored 42 gives 41, and a Null counter
    // gives Failed through firstKey.
    if (found == Lookup::Found)
        key = next - 1;
    return found;
}

Lookup findContour(std::int16_t contourId, const std::string& ctry, const std::string& adm,
                   std::int32_t& contourKey, bool& abort, std::string& question, db::Connection& conn,
                   bool& hasPoints, std::int16_t newNbTestPts, platform::Report& report)
{
    db::Statement st(conn,
                     "SELECT contourkey, nb_test_pts FROM zel_contour WHERE contour_id = ?"
                     " AND IFNULL(ctry, '') = ? COLLATE NOCASE AND IFNULL(adm, '') = ? COLLATE NOCASE"
                     " ORDER BY contourkey");
    st.bind(1, std::int64_t(contourId)).bind(2, ctry).bind(3, adm);
    int rows = 0;
    std::optional<std::int64_t> key;
    bool pointsKnown = false;
    std::string storedPoints;
    db::Step step;
    // Every match is stepped through to count them, and only the first row's key and test-point
    // count are kept.
    while ((step = st.step()) == db::Step::Row) {
        if (++rows == 1) {
            key = st.integer("contourkey");
            pointsKnown = !st.isNull("nb_test_pts");
            storedPoints = st.text("nb_test_pts");
        }
    }
    // A failed step returns before anything else is set, so question, abort, contourKey and
    // hasPoints keep what the caller had.
    if (step == db::Step::Failed)
        return Lookup::Failed;
    question.clear();
    if (rows == 0) {
        abort = false;
        return Lookup::NotFound;
    }
    // Several matches are reported and set abort but return NotFound, so callers must look at
    // abort to tell them from no match.
    if (rows > 1) {
        reportRefusal(conn, "Problem : Contour ID is not unique !! Please consult the adminstrator",
                      platform::kAppTitle, platform::Icon::None, report);
        abort = true;
        return Lookup::NotFound;
    }
    if (!key) {
        conn.fail(notice::kErrInvalidNull, "Invalid use of Null in contourkey");
        return Lookup::Failed;
    }
    // hasPoints says whether nb_test_pts is stored, not whether point rows exist; contourHasPoints
    // asks that. Example: id 7 stored with "12" and 15 new points asks whether to overwrite 7
    // defined with 12 test points with 7 defined with 15.
    hasPoints = pointsKnown;
    if (hasPoints) {
        const std::string id = std::to_string(contourId);
        question = "Do you want to overwrite : \r\nContour ID : " + id + " defined with " + storedPoints +
                   " test points  WITH\r\nContour ID : " + id + " defined with " + std::to_string(newNbTestPts) +
                   " test points ?";
    }
    contourKey = std::int32_t(*key);
    abort = false;
    return Lookup::Found;
}

Lookup contourHasPoints(std::int32_t contourKey, db::Connection& conn)
{
    db::Statement st(conn, "SELECT 1 FROM zel_contour_pt WHERE contourkey = ? LIMIT 1");
    st.bind(1, std::int64_t(contourKey));
    // Any row means points exist, Done means none, and a failure falls through to Failed below.
    switch (st.step()) {
    case db::Step::Row: return Lookup::Found;
    case db::Step::Done: return Lookup::NotFound;
    case db::Step::Failed: break;
    }
    return Lookup::Failed;
}

bool getNoticeType(std::int32_t terrakey, db::Connection& conn, std::string& type)
{
    db::Statement st(conn, "SELECT notice_typ FROM fmtv_terra WHERE terrakey = ?");
    st.bind(1, std::int64_t(terrakey));
    // A missing notice and a Null type alike are recorded with kErrInvalidNull and return what
    // conn.fail gives. A failed step returns false with the engine's error.
    if (const db::Step step = st.step(); step != db::Step::Row || st.isNull(0))
        return step == db::Step::Failed
                   ? false
                   : conn.fail(notice::kErrInvalidNull, "No notice type stored for notice " + std::to_string(terrakey));
    type = st.text(0);
    return true;
}

}  // namespace database
