/*
 * Tests the country-pair file GEOCCD3.BIN, the country tables carried in GEOPNT1.BIN, the
 * code-list search routines, and how data files share units and take absent arguments. Each test
 * writes the files it needs into a MapFolder with the mapfiles builders. It then runs library
 * calls through runWithMaps and compares the output and exit status with expected text. GEOCCD
 * answers 26000 with zero values until GEOCCDI has opened the pair file. GEOCRDN reaches GEOCCDI
 * itself, as its fault messages show. Faults end the process with the text that fatalOutput
 * builds.
 */
#include "tavu32d.h"

#include "geolib/tools/MapFileBuilder.h"
#include "state/LibraryState.h"
#include "core/Settings.h"
#include "files/CountryFile.h"
#include "files/IndexFile.h"
#include "support/MapFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

using mapfiles::CountryPair;
using mapfiles::Line;
using mapfiles::PointLayout;
using testing_support::fatalOutput;
using testing_support::MapFolder;
using testing_support::messageLine;
using testing_support::runWithMaps;

namespace {

// Pair (a, b), a < b from 1: values a, b, 100a + b, -b and class 50a + b.
CountryPair samplePair(int a, int b)
{
    // For (1, 2) this gives values 1, 2, 102, -2 and class 52, which is the answer the tests
    // expect for the first two codes of a file.
    return CountryPair{{float(a), float(b), float(100 * a + b), float(-b)}, int16_t(50 * a + b)};
}

// Builds 40 distinct three-character codes. After the first two, index i gives a letter from E to
// X, then A or B, then 9, so i = 0 gives "EA9" and i = 21 gives "FB9".
std::vector<std::string> fortyCodes()
{
    std::vector<std::string> codes = {"AD ", "D  "};  // "D  " also stands inside the slot of "AD "
    // The loop stops once the vector holds 40 codes, so i runs from 0 to 37.
    for (int i = 0; codes.size() < 40; ++i)
        codes.push_back(std::string{char('E' + i % 20), char('A' + i / 20), '9'});
    return codes;
}

// Looks up the pair (code1, code2) with GEOCCD and formats its class and four values as
// "class:v0,v1,v2,v3".
std::string pair(const char* code1, const char* code2)
{
    // The outputs start at 9 and class 1, so a result of all zeros shows that GEOCCD wrote them;
    // an untouched call would read 1:9,9,9,9.
    float v[4] = {9, 9, 9, 9};
    int16_t pairClass = 1;
    // const_cast only meets the char* parameters of the C interface.
    GEOCCD(const_cast<char*>(code1), const_cast<char*>(code2), &v[0], &v[1], &v[2], &v[3], &pairClass);
    std::ostringstream out;
    out << pairClass << ":" << v[0] << "," << v[1] << "," << v[2] << "," << v[3];
    return out.str();
}

}  // namespace

// Checks every ordered pair of the forty codes against samplePair of their 1-based positions and
// records only mismatches, so a correct run prints just the three probe lines.
TEST(CountryFile, GivesEveryOrderedPairAsWritten)
{
    const auto codes = fortyCodes();
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile(codes, samplePair));
    const auto r = runWithMaps(maps, [&codes] {
        std::ostringstream bad;
        // A lookup made before GEOCCDI must give class 26000 with zero values.
        bad << "before opening " << pair("AD ", "D  ") << "\n";
        int32_t unit = 33;
        GEOCCDI(&unit);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            for (std::size_t j = 0; j < codes.size(); ++j) {
                // The file holds each unordered pair once, built from the smaller and the larger
                // 1-based position; for i = 3, j = 0 this is samplePair(1, 4).
                const int a = int(std::min(i, j)) + 1, b = int(std::max(i, j)) + 1;
                const CountryPair p = samplePair(a, b);
                std::ostringstream want;
                // A code paired with itself gives class 0 and zeros. The reversed order gives the
                // same class with the last two values first, so SF with AD reads 52:102,-2,1,2.
                if (i == j)
                    want << "0:0,0,0,0";
                else if (i < j)
                    want << p.pairClass << ":" << p.values[0] << "," << p.values[1] << "," << p.values[2] << ","
                         << p.values[3];
                else
                    want << p.pairClass << ":" << p.values[2] << "," << p.values[3] << "," << p.values[0] << ","
                         << p.values[1];
                const std::string got = pair(codes[i].c_str(), codes[j].c_str());
                if (got != want.str())
                    bad << codes[i] << "/" << codes[j] << " " << got << " not " << want.str() << "\n";
            }
        }
        // Lower-case codes match their upper-case entries, giving the answer for positions 1 and
        // 2: 52:1,2,102,-2.
        bad << "lower case " << pair("ad ", "d  ") << "\n";
        // A code missing from the file gets the same 26000 answer as an unopened file.
        bad << "unknown " << pair("AD ", "ZZZ") << "\n";
        return bad.str();
    });
    EXPECT_EQ(r.output, "before opening 26000:0,0,0,0\nlower case 52:1,2,102,-2\nunknown 26000:0,0,0,0\n");
}

// Only whole three-character codes match, so "D  " is not found in the list "AD SF " and gets the
// 26000 answer.
TEST(CountryFile, ACodeInsideAnotherSlotIsMissing)
{
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile({"AD ", "SF "}, samplePair));
    const auto r = runWithMaps(maps, [] {
        int32_t unit = 33;
        GEOCCDI(&unit);
        return pair("AD ", "D  ");
    });
    EXPECT_EQ(r.output, "26000:0,0,0,0");
}

// GEOCCDC copies at most maximum codes of three characters each. It sets count to the number
// copied and excess to the number left out: 5 gives the first 15 characters with 5 and 35, 50
// gives all 40 with 0, and 0 gives nothing with 0 and 40.
TEST(CountryFile, ListsItsCodes)
{
    const auto codes = fortyCodes();
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile(codes, samplePair));
    const auto r = runWithMaps(maps, [] {
        std::string out;
        int32_t unit = 33;
        GEOCCDI(&unit);
        for (int32_t maximum : {5, 40, 50, 0}) {
            // Room for 50 codes, the largest maximum asked for.
            char list[50 * 3];
            // Both start at -1 so that an unwritten result would show.
            int32_t count = -1, excess = -1;
            GEOCCDC(list, &maximum, &count, &excess);
            out += std::string(list, std::size_t(3 * count)) + " " + std::to_string(count) + " " +
                   std::to_string(excess) + "\n";
        }
        return out;
    });
    std::string all;
    for (const auto& c : codes)
        all += c;
    EXPECT_EQ(r.output, all.substr(0, 15) + " 5 35\n" + all + " 40 0\n" + all + " 40 0\n 0 40\n");
}

// With the sixth option character set to '1' before opening, GEOCCDI keeps the pairs in memory. A
// lookup still answers after the file is cut to 18 bytes, here SF with AD in reversed order.
TEST(CountryFile, HoldsFewPairsInMemoryWhenTheOptionAsks)
{
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile({"AD ", "SF "}, samplePair));
    const auto r = runWithMaps(maps, [] {
        int32_t unit = 33;
        WDBUNIT(&unit);
        // Index 5 is the sixth character, and it is set before GEOCCDI runs.
        geo::libraryState().frame.optionString[5] = '1';
        GEOCCDI(&unit);
        std::filesystem::resize_file(geo::locateFile("C"), 18);  // the open file loses its pairs
        return pair("SF ", "AD ");
    });
    EXPECT_EQ(r.output, "52:102,-2,1,2");
}

// Each row writes a faulty pair file and calls GEOCRDN without opening the file first. The fault
// text names the routine that detects the fault, and the status must be nonzero.
TEST(CountryFile, FaultsEndTheProcess)
{
    std::vector<std::string> many;
    // Gives 271 distinct codes, one more than the 270 that the message names; for example, i = 27
    // gives "BB1".
    for (int i = 0; i < 271; ++i)
        many.push_back(std::string{char('A' + i / 26 % 26), char('A' + i % 26), '1'});
    struct Row {
        const char* what;
        std::string file;
        std::string expected;
    };
    // The rows are a version-3 file, a file with too many codes, and a file cut to 20 bytes inside
    // its code list.
    const Row rows[] = {
        {"version 3", mapfiles::countryFile({"AD ", "SF "}, samplePair, 3),
         fatalOutput("GEOCCDI", " Wrong version, relink program.\n")},
        {"271 countries", mapfiles::countryFile(many, samplePair),
         fatalOutput("GEOCRDN", " Increase the parameter MXCTY=   270\n")},
        {"short code list", mapfiles::countryFile({"AD ", "SF "}, samplePair).substr(0, 20),
         fatalOutput("GEOCCDI", messageLine(" ERROR WHILE READING FROM DISK"))},
    };
    for (const Row& row : rows) {
        MapFolder maps;
        maps.write("GEOCCD3.BIN", row.file);
        const auto r = runWithMaps(maps, [] {
            int32_t unit = 33, sortFlag = 0, limit = 100, maximum = 5, count = 0, dropped = 0;
            char code[] = "AA1", codes[15];
            int16_t classes[5];
            GEOCRDN(&unit, &sortFlag, code, &limit, &maximum, codes, classes, &count, &dropped);
            return std::string();
        });
        EXPECT_EQ(r.output, row.expected) << row.what;
        EXPECT_NE(r.status, 0) << row.what;
    }
}

// GEOCRDN lists the codes whose class with the given code is at most limit, inclusive here as K07
// with 100 shows, keeping up to maximum of them. It reports in dropped how many codes qualified
// but did not fit.
TEST(CountryFile, NearCountriesWithinAClassLimit)
{
    // HOM and K01 to K15; the classes of HOM with K01 to K10 lie within 100, the others above.
    const int16_t homeClass[] = {90, 10, 50, 10, 70, 30, 100, 20, 60, 40, 150, 160, 170, 180, 190};
    std::vector<std::string> codes = {"HOM"};
    for (int k = 1; k <= 15; ++k)
        codes.push_back("K" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile(codes, [&homeClass](int a, int b) {
                   // a == 1 is HOM, the first code, and b - 2 maps K01 (position 2) to
                   // homeClass[0]. Every other pair gets class 1 and zero values.
                   return CountryPair{{}, a == 1 ? homeClass[b - 2] : int16_t(1)};
               }));
    struct Row {
        const char* code;
        int32_t sortFlag, maximum;
        std::string expected;  // codes:classes, then count and dropped
    };
    // An unknown code gives count 0 and dropped -1, and maximum 0 gives 0 and 0. Sort flag 1
    // orders by class and keeps code order for equal classes (K02 before K04); flag 0 keeps file
    // order. When more codes qualify than fit, the lowest classes are kept under either flag, so
    // maximum 9 drops K07 with 100.
    const Row rows[] = {
        {"HOM", 0, 0, "0 0"},
        {"XYZ", 0, 5, "0 -1"},
        {"hom", 1, 20, "K02:10 K04:10 K08:20 K06:30 K10:40 K03:50 K09:60 K05:70 K01:90 K07:100 10 0"},
        {"HOM", 0, 20, "K01:90 K02:10 K03:50 K04:10 K05:70 K06:30 K07:100 K08:20 K09:60 K10:40 10 0"},
        {"HOM", 0, 3, "K02:10 K04:10 K08:20 3 7"},
        {"HOM", 1, 3, "K02:10 K04:10 K08:20 3 7"},
        {"HOM", 1, 9, "K02:10 K04:10 K08:20 K06:30 K10:40 K03:50 K09:60 K05:70 K01:90 9 1"},
    };
    for (const Row& row : rows) {
        const auto r = runWithMaps(maps, [&row] {
            // count and dropped start at 9 so that writes show.
            int32_t unit = 33, sortFlag = row.sortFlag, limit = 100, maximum = row.maximum, count = 9, dropped = 9;
            // The code array holds just the three characters, with no terminator.
            char code[3], kept[20 * 3];
            std::copy_n(row.code, 3, code);
            int16_t classes[20];
            GEOCRDN(&unit, &sortFlag, code, &limit, &maximum, kept, classes, &count, &dropped);
            std::string out;
            for (int i = 0; i < count; ++i)
                out += std::string(kept + 3 * i, 3) + ":" + std::to_string(classes[i]) + " ";
            out += std::to_string(count) + " " + std::to_string(dropped);
            // The call must not change the caller's code, lower-case input included.
            if (std::string(code, 3) != row.code)
                out += " the caller's code was written";
            return out;
        });
        EXPECT_EQ(r.output, row.expected) << row.code << " maximum " << row.maximum;
    }
}

namespace {

// GEOPNT1.BIN with the version, attribute and code lines.
std::string codedPointFile(int32_t valuesPerCountry = 3, bool withCodeLine = true)
{
    std::vector<Line> lines = {
        mapfiles::versionLine(20050621),
        mapfiles::attributeLine(valuesPerCountry, {{"FIN", {0.347f, 0.5f, 0.1f}},
                                                   {"S  ", {0.3f, 0, 0}},
                                                   {"DNK", {0.4f, 0, 0}},
                                                   {"NOR", {0.55f, 0, 0}},
                                                   {"ISL", {0.0f, 0, 0}}}),
    };
    // Leaving out the code line makes GEOCTYA fault, which WrongCoordinateFilesEndTheProcess
    // checks.
    if (withCodeLine)
        lines.push_back(mapfiles::codeLine({{"FIN", "SF "}, {"ABC", "XYZ"}, {"+-?", "019"}}));
    // One ordinary line follows the table lines.
    lines.push_back(Line{10, {{0, 0}}});
    return mapfiles::pointFile(PointLayout::Main, {lines});
}

}  // namespace

// Reads the tables four ways in one run. GEOCTYR gives a region character per code, blank for ISL
// and for the unknown XXX, and matches lower case. GEOPINF gives a result per plan name, -1 for
// the unknown GE85X, with case ignored. countryAttribute gives numbers per item for FIN. GEOCTYA
// gives the replacement code and upper-cases a code that has no entry.
TEST(CountryTables, RegionsPlansAndCodes)
{
    MapFolder maps;
    maps.write("GEOPNT1.BIN", codedPointFile());
    const auto r = runWithMaps(maps, [] {
        std::string out;
        for (const char* code : {"FIN", "S  ", "DNK", "NOR", "ISL", "XXX", "fin"}) {
            char region = '#', copy[4];
            std::copy_n(code, 4, copy);
            GEOCTYR(copy, &region);
            out += std::string(1, region) + "|";
        }
        for (const char* plan : {"GE85M   ", "GE85N   ", "ge85n   ", "GE85X   "}) {
            char planCopy[9], code[] = "fin";
            std::copy_n(plan, 9, planCopy);
            int32_t result = 9;
            GEOPINF(planCopy, code, &result);
            // Any change to the eight plan characters is reported as written.
            out += std::to_string(result) + (std::string(planCopy, 8) == plan ? "|" : " written|");
        }
        geo::LibraryState& s = geo::libraryState();
        // Items 11 and -11 give the same value, while 41, 17, 10 and 0 all give -2.
        for (int32_t item : {11, -11, 12, 21, 31, 41, 17, 10, 0})
            out += std::to_string(geo::countryAttribute(s.countryTables, s.geoPoints, item, "FIN")) + ",";
        for (const char* code : {"FIN", "fin", "abc", "+-?", "qq1", "SF "}) {
            char copy[4], result[3];
            // Four characters are copied, taking the terminator, so the std::string comparison
            // below sees any write to the code.
            std::copy_n(code, 4, copy);
            GEOCTYA(copy, result);
            out += "|" + std::string(result, 3) + (std::string(copy) == code ? "" : " written");
        }
        return out;
    });
    EXPECT_EQ(r.output, "3|3|Y|?| | |3|4|7|7|-1|3,3,4,5,1,-2,-2,-2,-2,|SF |SF |XYZ|019|QQ1|SF ");
}

// A table with four values per country stops GEOCTYR inside GEOCTYI. A file without the code line
// stops GEOCTYA.
TEST(CountryTables, WrongCoordinateFilesEndTheProcess)
{
    struct Row {
        const char* what;
        std::string file;
        bool region;  // GEOCTYR, else GEOCTYA
        std::string expected;
    };
    const Row rows[] = {
        {"4 values a country", codedPointFile(4), true,
         fatalOutput("GEOCTYI", messageLine(" ROUTINE/DATABASE MISSMATCH.  RELINK PROGRAM."))},
        {"no code line", codedPointFile(3, false), false,
         fatalOutput("GEOCTYA", messageLine(" Wrong coordinate file for this routine."))},
    };
    for (const Row& row : rows) {
        MapFolder maps;
        maps.write("GEOPNT1.BIN", row.file);
        const auto r = runWithMaps(maps, [&row] {
            char code[] = "FIN", out[3];
            row.region ? GEOCTYR(code, out) : GEOCTYA(code, out);
            return std::string();
        });
        EXPECT_EQ(r.output, row.expected) << row.what;
    }
}

// Encodes each of the 41 cubed, or 68921, codes over the alphabet as a coordinate and decodes it
// back. It also decodes the negated coordinate, so the sign carries no part of the code.
TEST(CountryTables, EveryCodeOfTheAlphabetSurvivesEncoding)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ *+-?0123456789";
    int wrong = 0;
    for (const char a : alphabet)
        for (const char b : alphabet)
            for (const char c : alphabet) {
                const std::string code{a, b, c};
                wrong += geo::decodeCountryCode(mapfiles::codeCoordinate(code)) != code;
                wrong += geo::decodeCountryCode(-mapfiles::codeCoordinate(code)) != code;
            }
    EXPECT_EQ(wrong, 0);
}

// GEOC3C, GEOC6C and GEOC12C return the 1-based slot of a 3-, 6- or 12-character code among count
// slots, or 0. The first of equal slots wins (ABC at 1) and case counts. A match across two slots
// (BCD) is not found. A count of 0 or -1, or one too small to reach the slot, gives 0.
TEST(CountryTables, CodePositionsInLists)
{
    char list3[] = "ABCDEFABC", list6[] = "ABCDEFGHIJKL", list12[] = "ABCDEFGHIJKLabcdefghijkl";
    struct Row {
        int32_t (*routine)(char*, char*, int16_t*);
        const char* code;
        char* list;
        int16_t count;
        int32_t expected;
    };
    const Row rows[] = {
        {GEOC3C, "ABC", list3, 3, 1}, {GEOC3C, "DEF", list3, 3, 2},    {GEOC3C, "abc", list3, 3, 0},
        {GEOC3C, "ABC", list3, 0, 0}, {GEOC3C, "ABC", list3, -1, 0},   {GEOC3C, "BCD", list3, 3, 0},
        {GEOC6C, "GHIJKL", list6, 2, 2}, {GEOC6C, "GHIJKL", list6, 1, 0},
        {GEOC12C, "abcdefghijkl", list12, 2, 2}, {GEOC12C, "ABCDEFGHIJKl", list12, 2, 0},
    };
    for (const Row& row : rows) {
        // Copies give the char* routines writable arguments.
        std::string code = row.code;
        int16_t count = row.count;
        EXPECT_EQ(row.routine(code.data(), row.list, &count), row.expected) << row.code << " " << row.count;
    }
}

// Whether the index and country units are equal or differ, interleaved reads of the index, zone
// points, country pairs, local index and local points must not disturb one another. The second
// nextMapLine still gives 1000002 after the other files were read.
TEST(DataFiles, KeepTheirOwnHandlesWhateverTheUnits)
{
    MapFolder maps;
    maps.write("GEOCCD3.BIN", mapfiles::countryFile({"AD ", "SF "}, samplePair));
    maps.write("GEOPNT12.BIN", mapfiles::pointFile(PointLayout::Zones, {{Line{5, {{0.5f, 0.25f}}}}}));
    maps.write("LCLPNT1.BIN", mapfiles::pointFile(PointLayout::Main, {{Line{7, {{0.125f, 0.75f}}}}}));
    std::vector<mapfiles::IndexEntry> lines;
    // Three lines of kind B for FIN go in the index, and the first two are read in turn below.
    for (int32_t id : {1000001, 1000002, 1000003})
        lines.push_back(mapfiles::lineEntry("FIN", 'B', Line{id, {{0, 0}, {0.1f, 0.1f}}}));
    maps.write("GEOIDX1.BIN", mapfiles::indexFile(lines));
    mapfiles::IndexEntry area = mapfiles::lineEntry("FIN", 'A', Line{7, {{0, 0}}});
    // The area entry's data holds AREA-ONE!, which findLocalArea finds with the country code in
    // front of it.
    mapfiles::setData(area, 0, "AREA-ONE!");
    maps.write("LCLIDX1.BIN", mapfiles::indexFile({area}));
    // The pairs cover equal units, a low unit and different units for the two files.
    for (const auto& [indexUnit, countryUnit] : {std::pair{77, 77}, {78, 78}, {79, 79}, {20, 20}, {77, 79}}) {
        // The structured bindings are copied into init-captures, because C++17 lambdas cannot
        // capture them directly.
        const auto r = runWithMaps(maps, [indexUnit = indexUnit, countryUnit = countryUnit] {
            std::ostringstream out;
            int32_t unit = indexUnit, other = countryUnit, capacity = 5, id = 5, count = 0, found = 0;
            int16_t angle = 1;
            float points[10];
            WDBUNIT(&unit);
            GEOCCDI(&other);
            geo::openIndex(geo::libraryState().indexFile);
            geo::IndexEntry e;
            out << geo::nextMapLine(geo::libraryState().indexFile, e) << e.id << " ";
            GEOLIN2(&angle, points, &capacity, &id, &count, &found);
            out << found << ":" << points[0] << " " << pair("SF ", "AD ") << " ";
            geo::loadLocalIndex(geo::libraryState().localIndex);
            out << geo::findLocalArea(geo::libraryState().localIndex, "FINAREA-ONE!").lineId << " ";
            out << geo::nextMapLine(geo::libraryState().indexFile, e) << e.id << " ";
            id = 7;
            LCLLIN(&angle, points, &capacity, &id, &count, &found);
            out << found << ":" << points[1] << " " << pair("AD ", "SF ");
            return out.str();
        });
        EXPECT_EQ(r.output, "11000001 -1:0.5 52:102,-2,1,2 7 11000002 -1:0.75 52:1,2,102,-2")
            << indexUnit << " " << countryUnit;
    }
}

// Null pointers stand for absent arguments. TAVU, GEOCCDI and GEOCCD return quietly, and GEOC3C
// gives 0. GEOLIN with no point array reports -1 for a line without points, but a line with one
// point then faults in GEODAR.
TEST(DataFiles, AbsentArgumentsAreNeitherReadNorWritten)
{
    MapFolder maps;
    maps.write("GEOPNT1.BIN", mapfiles::pointFile(PointLayout::Main, {{Line{1, {}}, Line{2, {{0.1f, 0.2f}}}}}));
    maps.write("GEOCCD3.BIN", mapfiles::countryFile({"AD ", "SF "}, samplePair));
    const auto r = runWithMaps(maps, [] {
        std::string out;
        TAVU(nullptr);
        GEOCCDI(nullptr);
        GEOCCD(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        int16_t count = 3;
        out += std::to_string(GEOC3C(nullptr, nullptr, &count)) + " ";
        int32_t id = 1, found = 0;
        GEOLIN(nullptr, nullptr, nullptr, &id, nullptr, &found);  // no points to hold
        out += std::to_string(found) + " ";
        // Printed now, because the next call ends the process and the returned string would never
        // be output.
        std::fputs(out.c_str(), stdout);
        id = 2;
        GEOLIN(nullptr, nullptr, nullptr, &id, nullptr, &found);  // an absent array holds nothing
        return std::string();
    });
    EXPECT_EQ(r.output, "0 -1 " + fatalOutput("GEODAR", messageLine(" INCREASE DIMENSION FOR  CRDARR  IN CALLING ROUTINE")));
}
