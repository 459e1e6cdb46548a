/*
 * Parses a text notice file into NoticeRecords one notice at a time, collecting each problem as a
 * report entry rather than stopping. ReadCursor holds the current line and its number.
 * readNextNotice skips lines until a <HEAD> or <NOTICE> tag, and readHeadSection takes the
 * administration and e-mail address that later notices carry. readNoticeSection hands key lines to
 * readNoticeKey through the findNoticeKey table, and sub-section tags to readers built on
 * walkSubSection. Each reader stops with the cursor on the line that ended it, and the caller
 * tests that line to decide whether to advance. completeNotice then derives what depends on the
 * whole notice.
 */
#include "notice/NoticeFileReader.h"

#include "notice/FieldUtils.h"
#include "notice/NoticeFileFormat.h"
#include "notice/NoticeFields.h"
#include "notice/NoticeRules.h"
#include "platform/AsciiCase.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace notice {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string errorEntry(const std::string& prefix, const std::string& text)
{
    // Each entry is one report line, such as "Notice No : 3 : Error : ..." followed by CR LF.
    return prefix + " : Error : " + text + kCrLf;
}

// `key` as the line has it; named as splitKeyValue gives it.
std::string duplicateEntry(const std::string& prefix, std::string_view key)
{
    return errorEntry(prefix, keyText(key) + " : Duplicate key");
}

std::string invalidEntry(const std::string& prefix, std::string_view key, std::string_view value)
{
    return errorEntry(prefix, keyText(key) + " : Invalid value " + std::string(value));
}

std::string limitEntry(const std::string& prefix, int limit, const char* what)
{
    return prefix + " : Error : Cannot notify more than " + std::to_string(limit) + " " + what;
}

// Whether the line is one of the tags, each of which starts with "<".
bool isAnyOf(std::string_view line, std::initializer_list<std::string_view> tags)
{
    // Most lines are keys: a line that is no tag is known at its first character.
    return line.starts_with('<') && std::any_of(tags.begin(), tags.end(), [&](std::string_view t) {
               // Case is ignored, so "<notice>" matches "<NOTICE>".
               return platform::equalsNoCase(line, t);
           });
}

// A tag that opens or closes a whole section: no sub-section reads past it.
bool isSectionBreak(const std::string& line)
{
    return isAnyOf(line, {"</NOTICE>", "<NOTICE>", "<HEAD>"});
}

// The entry of a section (`what`: "<NOTICE> section", "<ANT_HGT> sub-section") that no line
// was left to close: the file ended there, or could not be read on.
std::string brokenOffEntry(const ReadCursor& cur, const std::string& prefix, const std::string& what)
{
    // A failed read is told apart from a plain end, so that the entry names the last line read and
    // the reader's error.
    if (cur.file.readFailed())
        return errorEntry(prefix, what + " broken off: the file could not be read after line " +
                                      std::to_string(cur.lineNo) + " (" + cur.file.readError() + ")");
    return errorEntry(prefix, what + " not closed at the end of the file");
}

// Walks a sub-section's lines up to one of its closing tags, handing each other line to
// `onLine`. A section that breaks off adds an entry to the report.
template <class OnLine>
std::string walkSubSection(ReadCursor& cur, const std::string& prefix, const char* name,
                           std::initializer_list<std::string_view> closing, OnLine onLine)
{
    std::string report;
    for (;;) {
        // The cursor is left on the line that stopped the walk, either a closing tag or a section
        // tag, for the caller to test.
        if (isAnyOf(cur.line, closing))
            return report;
        if (cur.atEndOfInput())
            return report + brokenOffEntry(cur, prefix, std::string(name) + " sub-section");
        // A <NOTICE>, </NOTICE> or <HEAD> means the closing tag was lost; the walk stops without
        // consuming it, so the notice reader sees it next.
        if (isSectionBreak(cur.line))
            return report + errorEntry(prefix, std::string(name) + " sub-section not closed before " + cur.line);
        onLine(report);
        cur.advance();
    }
}

// Stores `value` into `field` unless the field already holds text.
void storeOnce(NoticeRecord& rec, std::string& field, std::string_view key, std::string_view value, bool upper,
               unsigned flags, std::string& report, const std::string& prefix)
{
    // A filled field keeps its first value. An empty value leaves the field empty, so a later line
    // with the same key is then not a duplicate.
    if (!field.empty()) {
        report += duplicateEntry(prefix, key);
        return;
    }
    if (upper)
        field = platform::upperCp1252(value);
    else
        field.assign(value);
    setFlags(rec, flags);
}

std::string readAdmSection(ReadCursor& cur, AdmList& list, const std::string& prefix, const char* name,
                           std::initializer_list<std::string_view> closing, int limit)
{
    int count = 0;
    return walkSubSection(cur, prefix, name, closing, [&](std::string& report) {
        std::string_view key, value;
        if (!splitKeyLine(cur.line, key, value) || !platform::equalsNoCase(key, "t_adm"))
            return;
        // Once `limit` administrations are kept, each further one adds a limit entry; empty values
        // take no place.
        if (count == limit) {
            report += limitEntry(prefix, limit, "administrations");
        } else if (!value.empty()) {
            // The flag tells readCoordList that the sub-section named at least one administration.
            list.flag = true;
            list.adm[count++].assign(value);
        }
    });
}

std::string readAntennaSection(ReadCursor& cur, AzimuthSlots& slots, const std::string& prefix, const char* name,
                               std::string_view closing, std::string_view fixedKey)
{
    // The stored list comes back by 10-degree slot: two azimuths of one slot cannot both be
    // kept. The entry holding each slot, -1 for none, from the azimuths kept so far (an
    // azimuth below 355 has a slot below 36).
    const auto slotOf = [](int degrees) { return std::size_t(azimuthSlot(degrees)); };
    std::array<int, kAzimuthSlots> holder;
    holder.fill(-1);
    // Walking down from the last entry leaves each slot held by the lowest entry that maps to it.
    for (int i = kAzimuthSlots - 1; i >= 0; --i)
        if (const auto degrees = slots[i].flag ? parseAzimuth(slots[i].first) : std::nullopt)
            holder[slotOf(*degrees)] = i;
    int count = 0;
    // count starts at 0 because entries are filled from the front, so a filled entry at `count`
    // can only come from an earlier sub-section of this kind.
    return walkSubSection(cur, prefix, name, {closing}, [&](std::string& report) {
        std::string_view key, value;
        if (!splitKeyLine(cur.line, key, value) || !platform::startsWithNoCase(key, fixedKey))
            return;
        const std::string_view azimuth = key.substr(fixedKey.size());
        const std::optional<int> degrees = parseAzimuth(azimuth);
        // An azimuth that does not parse is reported even past the limit, because the count is
        // checked only after it.
        if (!degrees) {
            report += invalidEntry(prefix, key, value);
            return;
        }
        if (count == kAzimuthSlots) {
            report += limitEntry(prefix, kAzimuthSlots, "values");
            return;
        }
        // An empty value is skipped without taking an entry.
        if (value.empty())
            return;
        const auto shownKey = [&] { return std::string(fixedKey).append(azimuth); };
        // A filled slot means an earlier sub-section of the same kind: its values stay.
        if (slots[count].flag) {
            report += duplicateEntry(prefix, shownKey());
            return;
        }
        int& holding = holder[slotOf(*degrees)];
        if (holding >= 0) {
            const std::string& taken = slots[std::size_t(holding)].first;
            // The same azimuth written twice is a duplicate. Two different azimuths that share a
            // slot get an entry that names the kept azimuth as its text was read.
            report += parseAzimuth(taken) == degrees
                          ? duplicateEntry(prefix, shownKey())
                          : errorEntry(prefix, shownKey() + " : Same 10-degree slot as azimuth " + taken);
            return;
        }
        // Recording the holder makes later azimuths of this slot clash with this one.
        holding = count;
        FlaggedPair& kept = slots[std::size_t(count++)];
        kept.flag = true;
        kept.first.assign(azimuth);
        kept.second.assign(value);
    });
}

// The largest count of test points: the point list holds one more than the count.
constexpr int kMaxTestPoints = 32766;
// The largest count of sub-areas that a stored 16-bit number holds.
constexpr int kMaxSubAreas = 32767;

bool isWholeNumber(std::string_view s, int max)
{
    if (!isDigits(s))
        return false;
    // Leading zeros are dropped, but one digit always stays: "00042" becomes "42" and "000"
    // becomes "0". Allowing at most five digits before parsing keeps the value within int, so
    // "0032767" passes for kMaxSubAreas while "123456" fails on its length.
    const std::string_view significant = s.substr(std::min(s.find_first_not_of('0'), s.size() - 1));
    return significant.size() <= 5 && int(platform::parseInteger(significant).value_or(0)) <= max;
}

// State of one call of readNoticeSection.
struct NoticeReading {
    NoticeRecord& rec;
    const std::string& prefix;
    std::string report = " ";
    std::vector<FlaggedPair> points;  // accepted, sized to the count at the end of the notice
    bool coordSelfRead = false;
    std::vector<std::pair<std::string, std::string>> contourIds;  // key as read, value
};

void readCoordinate(NoticeReading& r, const NoticeField& k, std::string_view key, const std::string& value)
{
    if (value.empty())
        return;
    const bool isLong = k.kind == ValueKind::Longitude;
    // The whole value is checked before any part is stored, so an ill-formed coordinate leaves all
    // four fields untouched.
    if (isLong ? !isFileLongitude(value) : !isFileLatitude(value)) {
        r.report += invalidEntry(r.prefix, key, value);
        return;
    }
    const std::string parts[4] = {
        isLong ? getLongDeg(value) : getLatDeg(value), isLong ? getLongMin(value) : getLatMin(value),
        isLong ? getLongSec(value) : getLatSec(value), isLong ? getLongEW(value) : getLatNS(value)};
    // Each of the four parts goes through storeOnce, so a repeated key is refused part by part,
    // and each filled part adds its own duplicate entry.
    const auto fields = k.coord(r.rec);
    for (int i = 0; i < 4; ++i)
        storeOnce(r.rec, *fields[i], key, parts[i], false, k.flags, r.report, r.prefix);
}

void readNbTestPts(NoticeReading& r, const NoticeField& k, std::string_view key, std::string_view value)
{
    Contour& contour = r.rec.zel.contour;
    if (!contour.nb_test_pts.empty()) {
        r.report += duplicateEntry(r.prefix, key);
        return;
    }
    if (!isWholeNumber(value, kMaxTestPoints)) {
        r.report += invalidEntry(r.prefix, key, value);
        return;
    }
    // The count may not be below the points already accepted. With three <POINT>s accepted, a
    // count of 2 is refused, and the field stays empty for a later count line.
    if (std::size_t(int(platform::parseInteger(value).value_or(0))) < r.points.size()) {
        r.report += errorEntry(r.prefix, keyText(key) + " : fewer test points than the points already read");
        return;
    }
    contour.nb_test_pts.assign(value);
    setFlags(r.rec, k.flags);
}

void readNoticeKey(NoticeReading& r, std::string_view key, std::string_view value)
{
    const NoticeField* k = findNoticeKey(key);
    // Keys that the table does not know are passed over without an entry.
    if (!k)
        return;
    NoticeRecord& rec = r.rec;
    switch (k->kind) {
    case ValueKind::Text:
    case ValueKind::Date:
        storeOnce(rec, k->field(rec), key, value, k->upper, k->flags, r.report, r.prefix);
        return;
    case ValueKind::Count:
        // Only a first, non-empty value is checked. A repeated key is reported by storeOnce as a
        // duplicate rather than as invalid, and an empty value is stored as it is.
        if (!value.empty() && k->field(rec).empty() && !isWholeNumber(value, kMaxSubAreas)) {
            r.report += invalidEntry(r.prefix, key, value);
            return;
        }
        storeOnce(rec, k->field(rec), key, value, k->upper, k->flags, r.report, r.prefix);
        return;
    case ValueKind::NoticeType: {
        const bool wasEmpty = rec.notice_typ.empty();
        storeOnce(rec, rec.notice_typ, key, value, true, k->flags, r.report, r.prefix);
        // The station class is taken only from the first notice type stored; a repeated one
        // changes nothing.
        if (!wasEmpty)
            return;
        if (const std::string_view cls = stationClass(rec.notice_typ); !cls.empty())
            rec.stn_cls = cls;
        return;
    }
    case ValueKind::Longitude:
    case ValueKind::Latitude:
        readCoordinate(r, *k, key, std::string(value));
        return;
    case ValueKind::Time: {
        std::string& field = k->field(rec);
        if (!field.empty()) {
            r.report += duplicateEntry(r.prefix, key);
            return;
        }
        // An empty time is accepted as empty text. Any other value must pass parseFileTime, and
        // its result is stored in place of the text read.
        const auto hhmm = value.empty() ? std::optional<std::string>("") : parseFileTime(std::string(value));
        if (!hhmm) {
            r.report += invalidEntry(r.prefix, key, value);
            return;
        }
        field = *hhmm;
        setFlags(rec, k->flags);
        return;
    }
    case ValueKind::Remarks:
        // Every remarks line is kept, joined by ';' in the order read.
        if (!rec.remarks.empty())
            rec.remarks += ';';
        rec.remarks += value;
        return;
    case ValueKind::IntRemarks:
        // Unlike remarks, each int_remarks line replaces the one before.
        rec.int_remarks.assign(value);
        return;
    case ValueKind::CoordSelf:
        // A separate flag tracks this key, because an empty value leaves the field empty and a
        // field test could not tell a repeat.
        if (r.coordSelfRead) {
            r.report += duplicateEntry(r.prefix, key);
            return;
        }
        r.coordSelfRead = true;
        rec.zel.coord_self = platform::upperCp1252(value);
        setFlags(rec, k->flags);
        return;
    case ValueKind::ContourId:
        // Where an id goes depends on the notice type, which may come later.
        r.contourIds.emplace_back(keyText(key), value);
        return;
    case ValueKind::NbTestPts:
        readNbTestPts(r, *k, key, value);
        return;
    }
}

void placeContourIds(NoticeReading& r)
{
    ZEL04Elements& zel = r.rec.zel;
    // A contour notice holds one id: the first is stored, and each further one is a duplicate.
    if (isContour(r.rec.notice_typ)) {
        for (const auto& [key, value] : r.contourIds)
            storeOnce(r.rec, zel.contour.contour_id, key, value, false, kFlagContour, r.report, r.prefix);
        return;
    }
    std::size_t slot = 0;
    for (const auto& [key, value] : r.contourIds) {
        // Other notice types fill the allotment's id slots in the order read; each id past the
        // last slot adds an entry and is dropped.
        if (slot == zel.allotment.contour_id.size()) {
            r.report += errorEntry(r.prefix, key + " : Cannot notify more than " +
                                                 std::to_string(kContourIdSlots) + " sub-areas");
            continue;
        }
        zel.allotment.contour_id[slot++] = value;
    }
}

void readPoint(ReadCursor& cur, NoticeReading& r)
{
    cur.advance();
    FlaggedPair point;
    const std::string sub = readPointSection(cur, point, r.prefix);
    // A point is accepted only when its sub-section raised no entry. Otherwise its entries are
    // reported under its number, which is the count of points accepted before it.
    if (sub.empty())
        r.points.push_back(point);
    else
        r.report += r.prefix + " <POINT> #" + std::to_string(r.points.size()) + " : " + r.prefix + sub + kCrLf;
}

// The points list holds the count of test points plus one, or two without a count. Only the
// counted points are stored, so points read before the count are kept up to the count and
// those beyond it are refused.
void placePoints(NoticeReading& r)
{
    Contour& contour = r.rec.zel.contour;
    const bool counted = !contour.nb_test_pts.empty();
    const std::size_t count = std::size_t(platform::parseInteger(contour.nb_test_pts).value_or(0));
    // Counted case: with nb_test_pts "3" and five points read, #3 and #4 are reported, three
    // points are kept, and the list is padded to four entries. Uncounted case: up to two points
    // are kept in two entries.
    const std::size_t slots = counted ? count + 1 : 2;
    const std::size_t room = counted ? count : slots;
    for (std::size_t k = room; k < r.points.size(); ++k)
        r.report += errorEntry(r.prefix, "<POINT> #" + std::to_string(k) + " : Cannot notify more than " +
                                             std::to_string(room) + " points");
    // The first resize drops the refused points, and the second pads the list with empty,
    // unflagged pairs.
    r.points.resize(std::min(r.points.size(), room));
    r.points.resize(slots);
    contour.points = std::move(r.points);
}

void readCoordList(ReadCursor& cur, NoticeReading& r, AdmList& target, const char* name,
                   std::string (*reader)(ReadCursor&, AdmList&, const std::string&))
{
    cur.advance();
    AdmList working;  // emptied for every sub-section, so refused entries never come back
    const std::string sub = reader(cur, working, r.prefix);
    // A sub-section with any entry is dropped whole, so the target keeps its earlier list.
    if (!sub.empty())
        r.report += std::string(" ") + name + " " + sub + kCrLf;
    else if (working.flag)  // one without any administration leaves the list as it was
        target = working;
}

void readAntenna(ReadCursor& cur, NoticeReading& r, const char* name,
                 std::string (*reader)(ReadCursor&, NoticeRecord&, const std::string&))
{
    cur.advance();
    // The antenna readers write into the record as they go, so values read before an error stay.
    const std::string sub = reader(cur, r.rec, r.prefix);
    if (!sub.empty())
        r.report += std::string(" ") + name + " " + sub + kCrLf;
}

// Handles a sub-section tag; false when the line is none.
bool readSubSection(ReadCursor& cur, NoticeReading& r)
{
    const std::string& line = cur.line;
    // An unknown tag gives false just as a plain line does, and readNoticeSection passes over it.
    if (!line.starts_with('<'))
        return false;
    ZEL04Elements& zel = r.rec.zel;
    if (platform::equalsNoCase(line, "<POINT>")) {
        readPoint(cur, r);
    } else if (isAnyOf(line, {"<COORDINATION>", "<COORD>"})) {
        readCoordList(cur, r, r.rec.coordAdm, "<COORDINATION>", readCoordSection);
    } else if (platform::equalsNoCase(line, "<COORD_A>")) {
        // A second <COORD_A> is refused while the first holds administrations. The cursor stays on
        // the tag, so the lines that follow are read as notice lines and the closing tag is passed
        // over; the same holds for <COORD_O>.
        if (zel.coordA.flag)
            r.report += errorEntry(r.prefix, "<COORD_A> sub-section already defined");
        else
            readCoordList(cur, r, zel.coordA, "<COORD_A>", readCoordASection);
    } else if (platform::equalsNoCase(line, "<COORD_O>")) {
        if (zel.coordO.flag)
            r.report += errorEntry(r.prefix, "<COORD_O> sub-section already defined");
        else
            readCoordList(cur, r, zel.coordO, "<COORD_O>", readCoordOSection);
    } else if (platform::equalsNoCase(line, "<ANT_HGT>")) {
        readAntenna(cur, r, "<ANT_HGT>", readAntHgtSection);
    } else if (platform::equalsNoCase(line, "<ANT_DIAGR_H>")) {
        readAntenna(cur, r, "<ANT_DIAGR_H>", readAntDiagrHSection);
    } else if (platform::equalsNoCase(line, "<ANT_DIAGR_V>")) {
        readAntenna(cur, r, "<ANT_DIAGR_V>", readAntDiagrVSection);
    } else {
        return false;
    }
    return true;
}

void completeNotice(NoticeReading& r)
{
    NoticeRecord& rec = r.rec;
    // Contour ids are placed only now, once the notice type, which decides where they go, is
    // final.
    placeContourIds(r);
    placePoints(r);
    // copyTargetToNtc runs on the finished record, and only for an intent that does not describe a
    // station.
    if (!describesStation(rec.intent))
        copyTargetToNtc(rec);
    if (isAnalogue(rec.notice_typ)) {
        // An unknown polarisation makes no pattern directive.
        const bool known = isKnownPolarisation(rec.polar);
        const bool h = known && carriesHorizontal(rec.polar) && rec.attnH[0].flag;
        const bool v = known && carriesVertical(rec.polar) && rec.attnV[0].flag;
        // For example, a known polarisation that carries horizontal, with attnH[0] set, gives "D";
        // a vertical-only one with no attnV gives "ND".
        rec.ant_dir = (h || v) ? "D" : "ND";
    }
}

}  // namespace

void ReadCursor::advance()
{
    file.readTxtLine(line);
    if (atEndOfInput())
        return;  // no line was read
    if (line.find('\t') != std::string::npos)
        line = replaceTabs(line);
    // lineNo counts only lines read, so it is the number of the line now in `line`. After a failed
    // read it is still the last good one, which brokenOffEntry cites.
    ++lineNo;
}

std::string readHeadSection(ReadCursor& cur, NoticeRecord& rec, const std::string& prefix)
{
    std::string report;
    for (;;) {
        // The HEAD's tags are matched exactly, unlike the notice's.
        if (cur.line == "</HEAD>")
            return report;
        if (cur.atEndOfInput())
            return report + brokenOffEntry(cur, prefix, "<HEAD> section");
        if (cur.line == "<NOTICE>")
            return report + errorEntry(prefix, "<HEAD> section not closed before <NOTICE>");
        std::string_view key, value;
        if (splitKeyLine(cur.line, key, value)) {
            // Only the administration and the e-mail address are taken, and both are stored with
            // no flags.
            if (platform::equalsNoCase(key, "t_adm"))
                storeOnce(rec, rec.adm, key, value, false, 0, report, prefix);
            else if (platform::equalsNoCase(key, "t_email_addr"))
                storeOnce(rec, rec.zel.email_addr, key, value, false, 0, report, prefix);
        }
        cur.advance();
    }
}

std::string readNoticeSection(ReadCursor& cur, NoticeRecord& rec, const std::string& prefix, bool& complete)
{
    NoticeReading r{rec, prefix, " ", {}, false, {}};
    complete = false;
    for (;;) {
        // A notice counts as complete only when its </NOTICE> is reached. The cursor stays on that
        // tag, and readNextNotice advances past it on its next call.
        if (platform::equalsNoCase(cur.line, "</NOTICE>")) {
            complete = true;
            break;
        }
        if (cur.atEndOfInput()) {
            r.report += brokenOffEntry(cur, prefix, "<NOTICE> section");
            break;
        }
        if (cur.line == "<NOTICE>" || cur.line == "<HEAD>") {
            // A section that opens inside a notice means its close was lost: the notice ends here.
            r.report += errorEntry(prefix, "<NOTICE> section not closed before " + cur.line);
            break;
        }
        std::string_view key, value;
        if (splitKeyLine(cur.line, key, value)) {
            readNoticeKey(r, key, value);
        } else if (readSubSection(cur, r)) {
            // A sub-section that broke off leaves the line that stopped it.
            if (platform::equalsNoCase(cur.line, "</NOTICE>") || cur.atEndOfInput())
                continue;
            if (isSectionBreak(cur.line))
                break;  // the sub-section said why
        }
        cur.advance();
    }
    completeNotice(r);
    return r.report;
}

std::string readPointSection(ReadCursor& cur, FlaggedPair& point, const std::string& prefix)
{
    return walkSubSection(cur, prefix, "<POINT>", {"</POINT>"}, [&](std::string& report) {
        std::string_view key, value;
        if (!splitKeyLine(cur.line, key, value) || value.empty())
            return;
        // Only zel_long and zel_lat lines with a value count; other keys and empty values are
        // passed over.
        const bool isLong = platform::equalsNoCase(key, "zel_long");
        if (!isLong && !platform::equalsNoCase(key, "zel_lat"))
            return;
        if (isLong ? !isFileLongitude(value) : !isFileLatitude(value)) {
            report += invalidEntry(prefix, key, value);
            return;
        }
        std::string& field = isLong ? point.first : point.second;
        if (!field.empty()) {
            report += duplicateEntry(prefix, key);
            return;
        }
        // The point is flagged once either coordinate is stored.
        point.flag = true;
        field.assign(value);
    });
}

std::string readCoordSection(ReadCursor& cur, AdmList& list, const std::string& prefix)
{
    // Either closing tag ends either opening form.
    return readAdmSection(cur, list, prefix, "<COORDINATION>", {"</COORDINATION>", "</COORD>"}, kAdmSlots);
}

std::string readCoordASection(ReadCursor& cur, AdmList& list, const std::string& prefix)
{
    return readAdmSection(cur, list, prefix, "<COORD_A>", {"</COORD_A>"}, kCoordAOLimit);
}

std::string readCoordOSection(ReadCursor& cur, AdmList& list, const std::string& prefix)
{
    return readAdmSection(cur, list, prefix, "<COORD_O>", {"</COORD_O>"}, kCoordAOLimit);
}

std::string readAntHgtSection(ReadCursor& cur, NoticeRecord& rec, const std::string& prefix)
{
    return readAntennaSection(cur, rec.effHgt, prefix, "<ANT_HGT>", "</ANT_HGT>", "t_eff_hgt@azm");
}

std::string readAntDiagrHSection(ReadCursor& cur, NoticeRecord& rec, const std::string& prefix)
{
    // Both diagrams use the same key and differ only in the list they fill.
    return readAntennaSection(cur, rec.attnH, prefix, "<ANT_DIAGR_H>", "</ANT_DIAGR_H>", "t_attn@azm");
}

std::string readAntDiagrVSection(ReadCursor& cur, NoticeRecord& rec, const std::string& prefix)
{
    return readAntennaSection(cur, rec.attnV, prefix, "<ANT_DIAGR_V>", "</ANT_DIAGR_V>", "t_attn@azm");
}

bool NoticeFileReader::openNtcTxtFile(const std::string& path, NoticeRecord& rec, std::string& error)
{
    // The administration is cleared before the file is opened, so even a failed open leaves none
    // from an earlier file.
    clearNtcAdm(rec);
    if (!m_file.open(path, error))
        return false;
    restart(rec);
    return true;
}

void NoticeFileReader::openNtcBytes(std::string_view bytes, NoticeRecord& rec)
{
    clearNtcAdm(rec);
    m_file.openBytes(bytes);
    restart(rec);
}

void NoticeFileReader::restart(NoticeRecord& rec)
{
    // Everything tied to the previous file is reset: the e-mail address, the cursor, the HEAD
    // report, the notice count and any pending tag.
    rec.zel.email_addr.clear();
    m_cur.line.clear();
    m_cur.lineNo = 0;
    m_keptEmail.clear();
    m_headReport.clear();
    m_count = 0;
    m_pending = false;
}

void NoticeFileReader::close()
{
    m_file.close();
    // No tag stays pending, so the next readNextNotice begins by checking the file.
    m_pending = false;
}

bool NoticeFileReader::readNextNotice(NoticeRecord& rec, NoticeRead& read)
{
    for (;;) {
        // A pending tag is the line that cut the last notice short, and it is already in the
        // cursor; otherwise a new line is read.
        if (!m_pending) {
            if (!m_file.isOpen() || m_file.atEnd())
                return false;
            m_cur.advance();
        }
        m_pending = false;
        // A HEAD section may come before any notice. Each one adds to the head report and renews
        // the address given to the notices after it. One that broke off at <NOTICE> leaves that
        // tag in the cursor, which is then read as a notice at once.
        if (m_cur.line == "<HEAD>") {
            m_cur.advance();
            m_headReport += readHeadSection(m_cur, rec, "");
            m_keptEmail = rec.zel.email_addr;
        }
        // Any other line outside a notice is skipped.
        if (m_cur.line != "<NOTICE>")
            continue;
        // Notices are numbered from 1 in file order, and the number names them in the report.
        ++m_count;
        m_cur.advance();
        initNotice(rec);
        // initNotice runs first and the kept HEAD address is set after it, so each notice carries
        // the address from the last HEAD read.
        rec.zel.email_addr = m_keptEmail;
        read.number = m_count;
        read.report = readNoticeSection(m_cur, rec, "Notice No : " + std::to_string(m_count), read.complete);
        // A notice cut short by a new section leaves that section's tag to be read next.
        m_pending = !read.complete && !m_cur.atEndOfInput();
        return true;
    }
}

}  // namespace notice
