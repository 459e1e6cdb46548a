/*
 * Tests the lookups in database/Lookups against a fresh NoticeDb built in each test, filling
 * fmtv_terra and zel_contour through RowWriter and then checking each result code and each output
 * argument. Sites go in through store and are searched through find, so a row and its query use
 * the same field order. The tests show that values are compared as numbers, not as text, that
 * missing seconds count as zero, and that the lower key wins when two rows match. They also show
 * that an output key is left alone unless a row is found.
 */
#include "database/Lookups.h"
#include "database/sqlite/RowWriter.h"
#include "support/NoticeDb.h"

#include <gtest/gtest.h>

using namespace database;
using testing_support::NoticeDb;

namespace {

// Key is used only by store; queries pass 0. Every other field is text as a user would type it,
// and an empty string means the field is not given.
struct Site {
    std::int64_t key;
    const char *freq, *longDeg, *longMin, *longSec, *ew, *latDeg, *latMin, *latSec, *ns, *adm, *ref;
};

// Empty fields are not written, so they stay Null. Every row gets notice_typ " t01", which
// LastKeyAndNoticeType reads back. ASSERT_TRUE needs this function to return void, and a failure
// reports the connection's last error.
void store(NoticeDb& db, const Site& s)
{
    ASSERT_TRUE(db::RowWriter::insert(db.conn, "fmtv_terra")
                    .set("terrakey", s.key)
                    .setIfNotEmpty("freq_assgn", s.freq)
                    .setIfNotEmpty("long_deg", s.longDeg)
                    .setIfNotEmpty("long_min", s.longMin)
                    .setIfNotEmpty("long_sec", s.longSec)
                    .setIfNotEmpty("long_ew", s.ew)
                    .setIfNotEmpty("lat_deg", s.latDeg)
                    .setIfNotEmpty("lat_min", s.latMin)
                    .setIfNotEmpty("lat_sec", s.latSec)
                    .setIfNotEmpty("lat_ns", s.ns)
                    .setIfNotEmpty("adm", s.adm)
                    .setIfNotEmpty("adm_ref_id", s.ref)
                    .set("notice_typ", " t01")
                    .run())
        << db.conn.lastError().message;
}

// Passes the Site fields in the order findSameFreqCoordAdm takes them. The key field is never
// sent.
Lookup find(NoticeDb& db, const Site& s, std::int32_t& key)
{
    return findSameFreqCoordAdm(s.freq, s.longDeg, s.longMin, s.longSec, s.ew, s.latDeg, s.latMin, s.latSec, s.ns,
                                s.adm, key, db.conn);
}

}  // namespace

// Both rows describe one site written two ways: leading zeros, "098.50" against "98.5", and empty
// seconds against "0". The query's reference is empty, and the rows still match.
TEST(Lookups, FindTheSameSiteByNumberNotByText)
{
    NoticeDb db;
    store(db, {17, "098.50", "007", "05", "", "E", "45", "07", "30", "N", "O'NEIL", "R1"});
    store(db, {12, "98.5", "7", "5", "0", "E", "45", "7", "30", "N", "O'NEIL", "R1"});
    std::int32_t key = -1;
    // Lower-case hemisphere letters still match.
    EXPECT_EQ(find(db, {0, "98.5", "7", "5", "", "e", "45", "7", "30", "n", "O'NEIL", ""}, key), Lookup::Found);
    // Both rows match, and key 12 is returned even though 17 was stored first.
    EXPECT_EQ(key, 12) << "the lower key of two matches";
    // Spaces around the frequency, "00" seconds, "30.4" latitude seconds and a lower-case
    // administration are all still Found.
    EXPECT_EQ(find(db, {0, " 98.50 ", "07", "05", "00", "E", "45", "07", "30.4", "N", "o'neil", ""}, key),
              Lookup::Found);

    // Values that are not numbers cannot be compared: the check is not made.
    struct Miss { Site site; Lookup expected; const char* why; };
    // NotFound means valid values that differ from the rows. NotChecked means a required field is
    // empty, is not a number (a comma decimal such as "98,5", or "3x"), or has degrees out of
    // range (99999).
    const Miss misses[] = {
        {{0, "98.6", "7", "5", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotFound, "other frequency"},
        {{0, "98.5", "7", "5", "", "W", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotFound, "other hemisphere"},
        {{0, "98.5", "7", "5", "", "E", "45", "7", "30", "N", "ONEIL", ""}, Lookup::NotFound, "other administration"},
        {{0, "", "7", "5", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotChecked, "no frequency"},
        {{0, "98,5", "7", "5", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotChecked, "not a number"},
        {{0, "98.5", "", "5", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotChecked, "no degrees"},
        {{0, "98.5", "7", "x", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotChecked,
         "minutes not a number"},
        {{0, "98.5", "7", "5", "", "E", "45", "", "30", "N", "O'NEIL", ""}, Lookup::NotChecked,
         "no latitude minutes"},
        {{0, "98.5", "7", "5", "", "E", "45", "7", "3x", "N", "O'NEIL", ""}, Lookup::NotChecked,
         "seconds not a number"},
        {{0, "98.5", "99999", "5", "", "E", "45", "7", "30", "N", "O'NEIL", ""}, Lookup::NotChecked,
         "degrees out of range"},
    };
    // Each case resets key to -1 so that any write by a failed lookup would show.
    for (const Miss& m : misses) {
        key = -1;
        EXPECT_EQ(find(db, m.site, key), m.expected) << m.why;
        EXPECT_EQ(key, -1) << "the key stays as the caller had it";
    }
}

TEST(Lookups, ASiteStoredWithoutSecondsIsFoundAsSecondsZero)
{
    NoticeDb db;
    // Each stored site is the only one of its frequency; its missing seconds are Null.
    store(db, {5, "101.1", "7", "5", "", "E", "45", "7", "30", "N", "F", ""});
    // Key 6 lacks latitude seconds where key 5 lacks longitude seconds. For each, empty or zero
    // seconds in the query match, and any other value does not.
    store(db, {6, "101.2", "7", "5", "10", "E", "45", "7", "", "N", "F", ""});
    struct Row { Site site; Lookup expected; };
    const Row rows[] = {
        {{0, "101.1", "7", "5", "", "E", "45", "7", "30", "N", "F", ""}, Lookup::Found},
        {{0, "101.1", "7", "5", "0", "E", "45", "7", "30", "N", "F", ""}, Lookup::Found},
        {{0, "101.1", "7", "5", "1", "E", "45", "7", "30", "N", "F", ""}, Lookup::NotFound},
        {{0, "101.2", "7", "5", "10", "E", "45", "7", "", "N", "F", ""}, Lookup::Found},
        {{0, "101.2", "7", "5", "10", "E", "45", "7", "00", "N", "F", ""}, Lookup::Found},
        {{0, "101.2", "7", "5", "10", "E", "45", "7", "30", "N", "F", ""}, Lookup::NotFound},
    };
    for (const Row& r : rows) {
        std::int32_t key = 0;
        // Prints the frequency and both seconds so that a failing row can be told apart.
        EXPECT_EQ(find(db, r.site, key), r.expected) << r.site.freq << " " << r.site.longSec << "/" << r.site.latSec;
    }
}

// Each text is stored under keys 1 to 5 and must be found again from the same text.
TEST(Lookups, FrequenciesWithManyDecimalsFindThemselves)
{
    // Texts whose decimal conversion differs in the last bit between libraries.
    NoticeDb db;
    const char* freqs[] = {"984.452337", "123.456789", "0.1", "4.35", "107.999999"};
    std::int64_t key = 1;
    for (const char* freq : freqs)
        store(db, {key++, freq, "1", "2", "3", "E", "4", "5", "6", "N", "F", ""});
    for (const char* freq : freqs) {
        std::int32_t found = 0;
        EXPECT_EQ(find(db, {0, freq, "1", "2", "3", "E", "4", "5", "6", "N", "F", ""}, found), Lookup::Found) << freq;
    }
}

TEST(Lookups, FindTheSameReferenceAndAdministration)
{
    NoticeDb db;
    // These rows carry only an administration and a reference, both holding an apostrophe. Key 30
    // is stored first.
    store(db, {30, "", "", "", "", "", "", "", "", "", "O'NEIL", "REF'1"});
    store(db, {20, "", "", "", "", "", "", "", "", "", "O'NEIL", "REF'1"});
    std::int32_t key = 0;
    // The reference comes first and matches regardless of case. Key 20 is the lower of the two
    // keys.
    EXPECT_EQ(findSameAdmRefId("ref'1", "O'NEIL", key, db.conn), Lookup::Found);
    EXPECT_EQ(key, 20);
    // A different administration gives NotFound even with the same reference.
    EXPECT_EQ(findSameAdmRefId("REF'1", "F", key, db.conn), Lookup::NotFound);
}

TEST(Lookups, LastKeyAndNoticeType)
{
    NoticeDb db;
    // With the counter at 125, getLastTerraKey reports 124, one less than stored.
    ASSERT_TRUE(db.conn.exec("UPDATE Fmtv_keys SET terrakey = 125"));
    std::int32_t key = 0;
    EXPECT_EQ(getLastTerraKey(db.conn, key), Lookup::Found);
    EXPECT_EQ(key, 124);
    ASSERT_TRUE(db.conn.exec("DELETE FROM Fmtv_keys"));
    // With no Fmtv_keys row the result is NotFound, and the caller's 7 survives.
    key = 7;
    EXPECT_EQ(getLastTerraKey(db.conn, key), Lookup::NotFound);
    EXPECT_EQ(key, 7);

    store(db, {3, "", "", "", "", "", "", "", "", "", "F", ""});
    std::string type;
    EXPECT_TRUE(getNoticeType(3, db.conn, type));
    // The notice type comes back with its leading space.
    EXPECT_EQ(type, " t01") << "as stored";
    EXPECT_FALSE(getNoticeType(4, db.conn, type));
}

TEST(Lookups, FindContourByIdCountryAndAdministration)
{
    NoticeDb db;
    // The id is always written as text. An empty country, administration or point count stays
    // Null.
    auto contour = [&](std::int64_t key, const char* id, const char* ctry, const char* adm, const char* points) {
        ASSERT_TRUE(db::RowWriter::insert(db.conn, "zel_contour")
                        .set("contourkey", key)
                        .set("contour_id", id)
                        .setIfNotEmpty("ctry", ctry)
                        .setIfNotEmpty("adm", adm)
                        .setIfNotEmpty("nb_test_pts", points)
                        .run());
    };
    // The id is stored as "007" but is sought as the number 7.
    contour(1, "007", "F", "F", "12");
    contour(2, "8", "", "F", "");
    contour(3, "9", "D", "D", "");
    // Rows 3 and 4 differ only in the case of the country.
    contour(4, "9", "d", "D", "");

    std::int32_t key = -1;
    // Abort starts true and the question starts as "old", so the test sees both of them
    // overwritten.
    bool abort = true, hasPoints = false;
    std::string question = "old";
    EXPECT_EQ(findContour(7, "F", "F", key, abort, question, db.conn, hasPoints, 20, db.prompter.report()), Lookup::Found);
    EXPECT_EQ(key, 1);
    EXPECT_FALSE(abort);
    EXPECT_TRUE(hasPoints);
    // The question quotes the stored count 12 and the count 20 passed in, and shows the id as 7.
    EXPECT_EQ(question, "Do you want to overwrite : \r\nContour ID : 7 defined with 12 test points  WITH\r\n"
                        "Contour ID : 7 defined with 20 test points ?");

    EXPECT_EQ(findContour(8, "", "F", key, abort, question, db.conn, hasPoints, 3, db.prompter.report()), Lookup::Found)
        << "a Null country is found by an empty one";
    EXPECT_EQ(key, 2);
    EXPECT_FALSE(hasPoints);
    // A contour with no stored point count clears the question and sets hasPoints false.
    EXPECT_EQ(question, "");

    key = -1;
    EXPECT_EQ(findContour(5, "F", "F", key, abort, question, db.conn, hasPoints, 3, db.prompter.report()), Lookup::NotFound);
    EXPECT_FALSE(abort);
    EXPECT_EQ(key, -1);
    // A plain miss shows no message.
    EXPECT_TRUE(db.prompter.messages.empty());

    // Both "D" and "d" match, so the id is not unique: NotFound, abort set, and one message under
    // the application title.
    EXPECT_EQ(findContour(9, "D", "D", key, abort, question, db.conn, hasPoints, 3, db.prompter.report()), Lookup::NotFound);
    EXPECT_TRUE(abort);
    EXPECT_EQ(key, -1);
    ASSERT_EQ(db.prompter.messages.size(), 1u);
    EXPECT_EQ(db.prompter.messages[0].text, "Problem : Contour ID is not unique !! Please consult the adminstrator");
    EXPECT_EQ(db.prompter.messages[0].title, platform::kAppTitle);

    // contourHasPoints reads zel_contour_pt, not nb_test_pts. Contour 1 stores 12 there yet is
    // NotFound until a point row exists.
    EXPECT_EQ(contourHasPoints(1, db.conn), Lookup::NotFound);
    ASSERT_TRUE(db::RowWriter::insert(db.conn, "zel_contour_pt").set("contourkey", 1).set("test_pt", 0).run());
    EXPECT_EQ(contourHasPoints(1, db.conn), Lookup::Found);
}
