#include "files/CountryFile.h"

#include "core/Fatal.h"
#include "core/Settings.h"
#include "core/Utilities.h"
#include "files/PointFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace geo {
namespace {

// Four 32-bit reals and one 16-bit class per pair record; the header and the code list use the
// same record length.
constexpr std::size_t kRecordBytes = 18;
constexpr std::size_t kSlot = 4;  // a code and its filler
// An own-pair class above this marks an unknown code: pairValues gives 26000 for one, and 0 for a
// known code paired with itself.
constexpr std::int16_t kKnownClassLimit = 25000;
constexpr std::int32_t kAttributeLine = 2;
constexpr std::int32_t kCodeLine = 3;
// Indexed by the first decimal of attribute value 1 in countryRegion; index 0 also serves the -1
// and -2 failures.
constexpr std::string_view kRegionCharacters = " 123Y?????";

[[noreturn]] void readFailure(std::string_view routine)
{
    fatalMessage(routine, " ERROR WHILE READING FROM DISK");
}

std::string upper(std::string_view code)
{
    std::string copy(code);
    upperCase437(copy.data(), long(copy.size()));
    return copy;
}

// The list position of a code (from 1); 0 when it starts no slot.
std::int32_t position(const CountryFileState& s, std::string_view code)
{
    // Compares the code with the start of each slot over the code's own length and returns the
    // first match, so a 3-character code ignores the slot's filler.
    for (std::int32_t i = 0; i < s.countryCount; ++i)
        if (std::string_view(s.codeList).substr(std::size_t(i) * kSlot, code.size()) == code)
            return i + 1;
    return 0;
}

std::int64_t pairRecord(const CountryFileState& s, std::int64_t a, std::int64_t b)
{
    const std::int64_t n = s.countryCount;
    // Records after the header hold the upper triangle row by row: for a < b, pair (a, b) sits
    // after the pairs of all rows before a, at offset b - a. With n = 4, (1,2) is record
    // headerRecords + 1, (1,4) is + 3, (2,3) is + 4 and (3,4) is + 6.
    return s.headerRecords + a * (a - 1) / 2 + (n - a) * a - (n - b);
}

PairValues readPair(CountryFileState& s, std::int64_t record)
{
    std::vector<unsigned char> bytes;
    if (!s.file.readRecords(record, kRecordBytes, kRecordBytes, bytes))
        readFailure("GEOCCD");
    ByteReader in(bytes);
    PairValues p;
    for (float& v : p.values)
        v = in.real32();
    p.pairClass = in.int16();
    return p;
}

// Reads a coded line of "GEOPNT1.BIN" into the library's buffer; missing is fatal.
std::vector<float> codedLine(PointFileState& geoPoints, std::int32_t lineId, std::string_view routine)
{
    // Sized for the largest line the reader accepts, with x and y floats per point; readLine
    // aborts on a longer line.
    std::vector<float> points(2 * std::size_t(kLineBufferPoints));
    const LineFetch f = readLine(geoPoints, std::int32_t(FetchMode::ById), points.data(), kLineBufferPoints, lineId);
    if (!f.flag)
        fatalMessage(routine, " Wrong coordinate file for this routine.");
    // Trimmed to the points actually delivered, so a line of no points yields an empty vector.
    points.resize(2 * std::size_t(f.count));
    return points;
}

void loadAttributes(CountryTables& t, PointFileState& geoPoints)
{
    if (t.attributesLoaded)
        return;
    const std::vector<float> p = codedLine(geoPoints, kAttributeLine, "GEOCTYI");
    // The x of point 1 holds the number of values per country, scaled by 10000: 0.0003 gives 3.
    // Its y is not read.
    t.valuesPerCountry = p.empty() ? 0 : roundHalfAway(double(p[0]) * 10000.0);
    if (t.valuesPerCountry > kMaxAttributeValues)
        fatalMessage("GEOCTYI", " ROUTINE/DATABASE MISSMATCH.  RELINK PROGRAM.");
    // From point 2 on, each country takes two points (four floats): its coded code, then up to
    // three values. A line of 5 points gives (5 - 1) / 2 = 2 countries, at floats 2 to 5 and 6 to
    // 9. A trailing odd point is ignored.
    const std::size_t countries = p.size() < 2 ? 0 : (p.size() / 2 - 1) / 2;
    if (countries > std::size_t(kMaxAttributeCountries))
        fatalLimit("GEOCTYI", "MAXCTY", kMaxAttributeCountries);
    for (std::size_t c = 0; c < countries; ++c) {
        const float* q = &p[2 + 4 * c];
        t.attributeCodes.push_back(decodeCountryCode(q[0]));
        t.attributes.push_back({q[1], q[2], q[3]});
    }
    t.attributesLoaded = true;
}

void loadCodePairs(CountryTables& t, PointFileState& geoPoints)
{
    if (t.codesLoaded)
        return;
    const std::vector<float> p = codedLine(geoPoints, kCodeLine, "GEOCTYA");
    // Each point from point 2 on is one pair: x codes code A and y codes code B. Reading stops at
    // an A of "***" or at the end of the line.
    for (std::size_t i = 2; i + 1 < p.size(); i += 2) {
        std::string a = decodeCountryCode(p[i]);
        if (a == "***")
            break;
        if (std::int32_t(t.codePairs.size()) >= kMaxCodePairs)
            fatalLimit("GEOCTYA", "MAXCTY", kMaxCodePairs);
        t.codePairs.emplace_back(std::move(a), decodeCountryCode(p[i + 1]));
    }
    t.codesLoaded = true;
}

}  // namespace

std::string decodeCountryCode(float coordinate)
{
    // The absolute value times 1e7 gives three two-digit groups, each a 1-based index into
    // kCodeAlphabet; a group of 0 or past the alphabet becomes a blank. For example 0.0010203
    // gives 10203, groups 1, 2 and 3, and the code "ABC".
    const std::int32_t v = roundHalfAway(std::fabs(double(coordinate)) * 1e7);
    std::string code;
    for (const std::int32_t d : {v / 10000 % 100, v / 100 % 100, v % 100})
        code += d >= 1 && d <= std::int32_t(kCodeAlphabet.size()) ? kCodeAlphabet[std::size_t(d - 1)] : ' ';
    return code;
}

void openCountryFile(CountryFileState& s, const FrameState& frame, std::int32_t unit)
{
    if (s.loaded)
        return;
    s.unit = unit;
    // The state keeps its own handle; the unit number is only recorded.
    if (!s.file.open(locateFile("C")))
        readFailure("GEOCCDI");
    std::vector<unsigned char> bytes;
    if (!s.file.readRecords(1, kRecordBytes, 6, bytes))
        readFailure("GEOCCDI");
    ByteReader in(bytes);
    if (in.int16() != kCountryFileVersion)
        fatalWrongVersion("GEOCCDI");
    s.countryCount = in.int16();
    s.headerRecords = in.int16();
    const std::size_t listBytes = std::size_t(std::max(s.countryCount, 0)) * kSlot;
    // The code list must fit in the header records after the first; a negative count or a header
    // of no records is treated as a read failure.
    if (s.countryCount < 0 || s.headerRecords < 1 || listBytes > std::size_t(s.headerRecords - 1) * kRecordBytes)
        readFailure("GEOCCDI");
    if (!s.file.readRecords(2, kRecordBytes, listBytes, bytes))
        readFailure("GEOCCDI");
    s.codeList.assign(bytes.begin(), bytes.end());
    // Pairs of distinct countries: n(n - 1) / 2, e.g. 3 for three countries.
    const std::int64_t pairCount = std::int64_t(s.countryCount) * (s.countryCount - 1) / 2;
    // Pairs are held in memory only when there are at most two and the sixth option character is
    // '1'; they are read in record order, so pairs[r - 1] is record headerRecords + r.
    if (pairCount <= 2 && frame.optionString[5] == '1')
        for (std::int64_t r = 1; r <= pairCount; ++r)
            s.pairs.push_back(readPair(s, s.headerRecords + r));
    s.loaded = true;
}

PairValues pairValues(CountryFileState& s, std::string_view code1, std::string_view code2)
{
    PairValues result;
    result.pairClass = kUnknownClass;
    const std::int32_t a = position(s, upper(code1)), b = position(s, upper(code2));
    if (a == 0 || b == 0)
        return result;
    // Both codes are known; a code paired with itself keeps class 0 and zero values.
    result.pairClass = 0;
    if (a == b)
        return result;
    // Only the pair ordered by position (smaller first) is stored.
    const std::int64_t record = pairRecord(s, std::min(a, b), std::max(a, b));
    const PairValues stored =
        s.pairs.empty() ? readPair(s, record) : s.pairs[std::size_t(record - s.headerRecords - 1)];
    result.pairClass = stored.pairClass;
    result.values = stored.values;
    // Stored values follow the lower-position code first; when the arguments come in the other
    // order the halves swap, so [v0, v1, v2, v3] becomes [v2, v3, v0, v1].
    if (a > b)
        std::rotate(result.values.begin(), result.values.begin() + 2, result.values.end());
    return result;
}

std::vector<std::string> countryCodes(const CountryFileState& s)
{
    std::vector<std::string> codes;
    // The first three characters of each slot, without the filler.
    for (std::int32_t i = 0; i < s.countryCount; ++i)
        codes.push_back(s.codeList.substr(std::size_t(i) * kSlot, 3));
    return codes;
}

NearCountries nearCountries(CountryFileState& file, const FrameState& frame, std::int32_t unit, bool sorted,
                            std::string_view code, std::int32_t classLimit, std::int32_t maxCount)
{
    const std::string own = upper(code);
    openCountryFile(file, frame, unit);
    NearCountries r;
    // An unknown code returns empty lists with dropped still -1.
    if (pairValues(file, own, own).pairClass > kKnownClassLimit)
        return r;
    r.dropped = 0;
    // A known code with no room returns empty lists and dropped 0.
    if (maxCount < 1)
        return r;
    if (file.countryCount > kMaxNearCountries)
        fatalLimit("GEOCRDN", "MXCTY", kMaxNearCountries);
    for (const std::string& other : countryCodes(file)) {
        if (other == own)
            continue;
        const std::int16_t c = pairValues(file, own, other).pairClass;
        if (c > classLimit)
            continue;
        // dropped counts each candidate within the limit that a full list turns away, either the
        // candidate or the entry it displaces. Example: maxCount 2, classes [3, 5], candidate 4:
        // dropped becomes 1, class 5 leaves and the list is [3, 4]; a candidate of 5 or more is
        // just skipped.
        if (std::int32_t(r.codes.size()) >= maxCount) {
            // A full list gives up its largest class (the last of equal ones) to a smaller one.
            ++r.dropped;
            std::size_t largest = 0;
            for (std::size_t i = 0; i < r.classes.size(); ++i)
                if (r.classes[i] >= r.classes[largest])
                    largest = i;
            // A candidate whose class equals the largest does not displace it.
            if (c >= r.classes[largest])
                continue;
            r.codes.erase(r.codes.begin() + std::ptrdiff_t(largest));
            r.classes.erase(r.classes.begin() + std::ptrdiff_t(largest));
        }
        r.codes.push_back(other);
        r.classes.push_back(c);
    }
    if (sorted) {
        // Sorts an index vector stably by class, so equal classes keep their list order, then
        // rebuilds both lists together.
        std::vector<std::size_t> order(r.codes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&r](std::size_t x, std::size_t y) { return r.classes[x] < r.classes[y]; });
        NearCountries s;
        s.dropped = r.dropped;
        for (const std::size_t i : order) {
            s.codes.push_back(r.codes[i]);
            s.classes.push_back(r.classes[i]);
        }
        r = s;
    }
    return r;
}

std::string translateCountry(CountryTables& t, PointFileState& geoPoints, std::string_view code)
{
    loadCodePairs(t, geoPoints);
    const std::string key = upper(code);
    // The first matching A wins; the search is linear.
    for (const auto& [a, b] : t.codePairs)
        if (a == key)
            return b;
    return key;
}

std::int32_t countryAttribute(CountryTables& t, PointFileState& geoPoints, std::int32_t item, std::string_view code)
{
    loadAttributes(t, geoPoints);
    // The item is k * 10 + c: k picks value 1 to valuesPerCountry and c the decimal place 1 to 6;
    // the sign of the item is ignored.
    const std::int32_t k = std::abs(item) / 10, c = std::abs(item) % 10;
    if (k < 1 || k > t.valuesPerCountry || c < 1 || c >= 7)
        return -2;
    const auto at = std::find(t.attributeCodes.begin(), t.attributeCodes.end(), upper(code));
    if (at == t.attributeCodes.end())
        return -1;
    const double value = t.attributes[std::size_t(at - t.attributeCodes.begin())][std::size_t(k - 1)];
    // Shifts the wanted decimal to the units place and takes it mod 10: value 0.123 with item 12
    // gives trunc(12.3) = 12, digit 2. The 1e-8 lifts a value stored a hair below its decimal, so
    // 0.12 held as 0.11999999 still gives 2.
    return std::int32_t(std::fmod(std::trunc((value + 1e-8) * std::pow(10.0, c)), 10.0));
}

char countryRegion(CountryTables& tables, PointFileState& geoPoints, std::string_view code)
{
    // Item 11 is the first decimal of value 1; failures clamp to index 0, a blank, and digit 4
    // gives 'Y'.
    return kRegionCharacters[std::size_t(std::max(countryAttribute(tables, geoPoints, 11, code), 0))];
}

std::int32_t planDigit(CountryTables& tables, PointFileState& geoPoints, std::string_view planName,
                       std::string_view code)
{
    const std::string plan = upper(planName);
    // Names are matched padded with blanks to eight characters, so "GE85M" alone is not
    // recognised; item 12 is the second decimal of value 1 and item 13 the third.
    const std::int32_t item = plan == "GE85M   " ? 12 : plan == "GE85N   " ? 13 : 0;
    // Clamping turns the -2 bad-item result into -1, so -1 covers unknown plans and unknown codes
    // alike.
    return item == 0 ? -1 : std::max(countryAttribute(tables, geoPoints, item, code), -1);
}

std::int32_t codePosition(const char* code, const char* list, std::int32_t count, std::size_t length)
{
    // A null code or list counts as not found.
    if (!code || !list)
        return 0;
    // Entries are packed `length` bytes apart and compared over exactly `length` bytes.
    for (std::int32_t i = 0; i < count; ++i)
        if (std::memcmp(code, list + std::size_t(i) * length, length) == 0)
            return i + 1;
    return 0;
}

}  // namespace geo
