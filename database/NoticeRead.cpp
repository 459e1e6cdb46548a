/*
 * Reads one stored notice back into a NoticeRecord, table by table, through a NoticeRows source
 * that keeps one cursor per table positioned by key. readFromFMTVTerra reads the main row first
 * and, depending on the notice's intent and type, goes on to the target, remarks, operating
 * period, coordination lists, digital elements with their allotment and sub-areas, antenna heights
 * and diagrams. Most columns are copied through the shared field table, each in a read form such
 * as trimmed, upper-cased or zero-padded. An empty column leaves its field as it was. Some readers
 * report their own failures and let the read go on; the remarks and coordination readers only
 * return false, and their caller reports the connection's error and stops.
 */
#include "database/NoticeRead.h"

#include "database/NoticeOperation.h"
#include "database/Lookups.h"
#include "database/StoredNumbers.h"
#include "database/NoticeRows.h"
#include "database/sqlite/Statement.h"
#include "database/sqlite/Transaction.h"
#include "notice/ErrorNumbers.h"
#include "notice/FieldUtils.h"
#include "notice/NoticeFields.h"
#include "notice/NoticeFileFormat.h"
#include "notice/NoticeRules.h"
#include "platform/Report.h"

#include <algorithm>
#include <cmath>

namespace database {
namespace {

using notice::NoticeRecord;

enum class Form { AsStored, Trim, Upper, Pad2, Pad3, Pad4 };

// The padding forms work on the untrimmed value, while Upper trims before it upper-cases.
void normalise(std::string_view value, Form form, std::string& field)
{
    switch (form) {
    case Form::AsStored: field.assign(value); return;
    case Form::Trim: field.assign(notice::trimmedView(value)); return;
    case Form::Upper: field = notice::upperValue(std::string(notice::trimmedView(value))); return;
    case Form::Pad2: field = notice::padZeros2(std::string(value)); return;
    case Form::Pad3: field = notice::padZeros3(std::string(value)); return;
    case Form::Pad4: field = notice::padZeros4(std::string(value)); return;
    }
}

// Copies a non-empty column into the field; true when it did.
bool copyColumn(const db::Statement& st, int column, std::string& field, Form form)
{
    std::string room;
    const std::string_view value = st.textView(column, room);
    // Returning early keeps whatever the field held before, which the target redirection and the
    // element copy rely on.
    if (value.empty())
        return false;
    normalise(value, form, field);
    return true;
}

bool copyColumn(const db::Statement& st, const char* column, std::string& field, Form form)
{
    // Looks up the column by name on every call, unlike copyColumns, which caches the indexes it
    // resolves.
    return copyColumn(st, st.column(column), field, form);
}

// The form a stored part of a field comes back in: coordinates' numbers padded to their width.
Form formOf(const notice::NoticeField& f, std::size_t part)
{
    // Only the first three parts of a coordinate field are padded: the first part of a longitude
    // with padZeros3, every other such part with padZeros2; later parts take the field's own read
    // form.
    if (f.coord && part < 3)
        return part == 0 && f.kind == notice::ValueKind::Longitude ? Form::Pad3 : Form::Pad2;
    switch (f.form) {
    case notice::ReadForm::AsStored: return Form::AsStored;
    case notice::ReadForm::Trim: return Form::Trim;
    case notice::ReadForm::Upper: return Form::Upper;
    }
    // Reached only for a value outside the enumeration.
    return Form::AsStored;
}

using Into = std::pair<std::string*, Form>;

// Copies every non-empty column of `table` into its field, or into the field and form that
// `redirect(field, part)` names; `copied(field, into)` hears of each copy.
template <class Redirect, class Copied>
void copyColumns(KeyedRows& rows, notice::Table table, NoticeRecord& rec, Redirect redirect, Copied copied)
{
    const db::Statement& st = rows.row();
    std::optional<std::vector<int>>& named = rows.namedColumns();
    // The column indexes are resolved on the first call for these rows and cached. Later calls
    // read them by position, so the walk over noticeFields must visit the same fields and parts in
    // the same order each time.
    const bool found = named.has_value();
    if (!found)
        named.emplace();
    std::size_t next = 0;
    for (const notice::NoticeField& f : notice::noticeFields()) {
        if (f.table != table)
            continue;
        // A field's parts end at its first null column name.
        for (std::size_t part = 0; part < f.columns.size() && f.columns[part]; ++part) {
            if (!found)
                named->push_back(st.column(f.columns[part]));
            Into into = redirect(f, part);
            // A redirect that names no field sends the value to the field itself, in that field's
            // own form.
            if (!into.first)
                into = {&notice::fieldOf(f, rec, int(part)), formOf(f, part)};
            // The callback runs only when a non-empty value was copied.
            if (copyColumn(st, (*named)[next++], *into.first, into.second))
                copied(f, into.first);
        }
    }
}

// The target's field stored as "trg_" and the column of a notice's own field, if any.
const notice::NoticeField* targetTwin(const notice::NoticeField& f)
{
    // Matches on the first column name only, scanning the whole field table on each call.
    for (const notice::NoticeField& t : notice::noticeFields())
        if (t.table == notice::Table::Target && std::string(t.columns[0]) == std::string("trg_") + f.columns[0])
            return &t;
    return nullptr;
}

bool readMessage(const std::string& text, platform::Report& report)
{
    report.message(text, "Read Error", platform::Icon::Warning);
    return false;
}

// One coordination list: every non-empty row in stored order, at most 13.
bool readAdmRows(NoticeTable table, const char* name, std::int32_t terrakey, notice::AdmList& list,
                 NoticeRows& source)
{
    KeyedRows& rows = source.rows(table, terrakey);
    std::size_t slot = 0;
    // The list counts as given as soon as the key has a row, even when every row's value is empty.
    for (; rows.at(terrakey); rows.next()) {
        list.flag = true;
        const std::string adm = notice::trimValue(rows.row().text(1));
        // An empty value takes no slot, so the slots hold only non-empty values in stored order.
        if (adm.empty())
            continue;
        // An overflow is recorded as the connection's error, with the table's name, for the caller
        // to report.
        if (slot == list.adm.size())
            return source.connection().fail(notice::kErrSubscript,
                                            std::string("Subscript out of range: more than 13 rows in ") + name);
        list.adm[slot++] = adm;
    }
    // A list that ends with a failed step is a failure even when every slot was filled.
    return !rows.failed();
}

// How an azimuth table reader meets a row the slots cannot hold.
struct AzimuthTable {
    const char* procedure;
    NoticeTable table;  // its rows: key, azimuth, value
    const char* part;   // the polarisation of a diagram's rows, "" for the heights
    bool strict;        // a 37th row or an empty azimuth is an error, not the end of the list
};

bool readAzimuthRows(const AzimuthTable& t, std::int32_t terrakey, notice::AzimuthSlots& slots, NoticeRows& source,
                     platform::Report& report)
{
    // Diagram rows are also keyed by polarisation, so H and V read separate lists from one table.
    KeyedRows& rows = source.rows(t.table, terrakey, t.part);
    bool result = true;
    int count = 0;
    std::string azm, room;
    for (; rows.at(terrakey, t.part); rows.next()) {
        const db::Statement& st = rows.row();
        // A row beyond the slots ends the read: as an error for a strict table, otherwise quietly
        // with the result so far.
        if (count == notice::kAzimuthSlots)
            return t.strict ? readMessage("To many data in the table. Please consult the administrator!", report)
                            : result;
        azm.assign(notice::trimmedView(st.textView(1, room)));
        if (azm.empty())
            return t.strict ? readMessage("Corrupted data in the table. Please consult the administrator!", report)
                            : result;
        ++count;
        // The slot comes from the leading number of the azimuth text.
        const double slot = notice::azimuthSlot(leadingNumber(azm));
        // The negated test also rejects a NaN slot. Rows rejected here still count toward the row
        // limit.
        if (!(slot >= 0 && slot < notice::kAzimuthSlots)) {
            // Reported, and the rest of the list is still read.
            reportErr(notice::kErrSubscript, t.procedure, "Subscript out of range: azimuth " + azm, report);
            result = false;
            continue;
        }
        notice::FlaggedPair& s = slots[std::size_t(slot)];
        s.first = azm;
        // An empty value leaves the slot's earlier value, though the slot is still flagged.
        copyColumn(st, 2, s.second, Form::Trim);
        s.flag = true;
    }
    // A failed step is reported and wins over the result of the rows read.
    return rows.failed() ? reportDbErr(source.connection(), t.procedure, report) : result;
}

}  // namespace

bool readNtcFromDB(std::int32_t terrakey, NoticeRecord& rec, db::Connection& conn, platform::Report& report)
{
    // A read transaction gives every table the same view of the notice. endNtcTrans still says the
    // data was not saved when the read fails.
    db::Transaction tx(conn, db::Transaction::Kind::Read);
    const bool ok = (tx.active() || reportDbErr(conn, "readNtcFromDB", report)) &&
                    readFromFMTVTerra(terrakey, rec, conn, report);
    return endNtcTrans(ok, tx, report);
}

bool readFromFMTVTerra(std::int32_t terrakey, NoticeRecord& rec, db::Connection& conn, platform::Report& report)
{
    // A source reaching one key only, for a single notice read outside a batch of reads.
    NoticeRows rows(conn, NoticeRows::Reach::OneKey);
    return readFromFMTVTerra(terrakey, rec, rows, report);
}

bool readFromFMTVTerra(std::int32_t terrakey, NoticeRecord& rec, NoticeRows& source, platform::Report& report)
{
    static constexpr const char* kProc = "readFromFMTVTerra";
    db::Connection& conn = source.connection();
    KeyedRows& rows = source.rows(NoticeTable::Terra, terrakey);
    // A missing notice shows no message; it only records "no notice" as the connection's error.
    if (!rows.at(terrakey))  // the key is unique
        return rows.failed() ? reportDbErr(conn, kProc, report) : conn.fail(db::kErrGeneric, "no notice");
    const db::Statement& st = rows.row();

    rec.flag = true;
    // A suppression or withdrawal keeps its identification in the target part.
    const bool divert = notice::endsStation(st.text("intent"));
    copyColumns(
        rows, notice::Table::Terra, rec,
        [&](const notice::NoticeField& f, std::size_t part) {
            // When diverted, a field with a "trg_" twin goes into the target's field, in the
            // twin's form. Every other field goes into its own.
            const notice::NoticeField* twin = divert ? targetTwin(f) : nullptr;
            return twin ? Into{&notice::fieldOf(*twin, rec, int(part)), formOf(*twin, part)}
                        : Into{nullptr, Form::AsStored};
        },
        [&](const notice::NoticeField& f, const std::string*) {
            // The target counts as given only when a diverted field actually received a value.
            if (divert && targetTwin(f))
                rec.target.flag = true;
        });
    // A NULL or zero Target means the notice has no target row to read.
    const std::int64_t targetKey = st.integer("Target").value_or(0);

    bool ok = true;
    // Failures of readers that report their own errors are gathered into ok and the read goes on;
    // only database failures of the remarks and coordination lists end it at once.
    if (targetKey > 0)
        ok = readFromFMTVTarget(std::int32_t(targetKey), rec, source, report) && ok;
    // The remarks and coordination readers leave their failures to be reported here, and
    // such a failure ends the read.
    if (!readFromFMTVRmks(terrakey, rec.remarks, source))
        return reportDbErr(conn, kProc, report);
    // Only intents that describe a station, and "RECORDED", carry more than the main row, the
    // target and the remarks.
    if (!notice::describesStation(rec.intent) && rec.intent != "RECORDED")
        return ok;
    ok = readFromFMTVOpPrds(terrakey, rec.opPeriod, source, report) && ok;
    // Every notice has its own coordination list; a digital one has the lists of its digital
    // part besides.
    if (!readFromFMTVCoord(terrakey, rec.coordAdm, source))
        return reportDbErr(conn, kProc, report);
    if (notice::isDigital(rec.notice_typ)) {
        ok = readFromZEL04Elements(terrakey, rec.zel, rec.notice_typ, source, report) && ok;
        if (!readFromZELCoordA(terrakey, rec.zel.coordA, source) ||
            !readFromZELCoordO(terrakey, rec.zel.coordO, source))
            return reportDbErr(conn, kProc, report);
    }
    // Allotments carry no antenna data, so the read ends after the digital part.
    if (notice::isAllotment(rec.notice_typ))
        return ok;
    ok = readFromFMTVAntHgt(terrakey, rec, source, report) && ok;
    if (notice::carriesPattern(rec.polar, rec.ant_dir, notice::Component::Horizontal))
        ok = readFromFMTVAntDiagr_H(terrakey, rec, source, report) && ok;
    if (notice::carriesPattern(rec.polar, rec.ant_dir, notice::Component::Vertical))
        ok = readFromFMTVAntDiagr_V(terrakey, rec, source, report) && ok;
    return ok;
}

bool readFromFMTVTarget(std::int32_t targetKey, NoticeRecord& rec, NoticeRows& source, platform::Report& report)
{
    KeyedRows& rows = source.rows(NoticeTable::Target, targetKey);  // the key is unique
    // With no row, a failed step is a database error; otherwise the missing target is reported as
    // a uniqueness fault and the read fails.
    if (!rows.at(targetKey))
        return rows.failed() ? reportDbErr(source.connection(), "readFromFMTVTarget", report)
                             : readMessage("The target " + std::to_string(targetKey) +
                                               " is not UNIQUE . Please consult the administrator!",
                                           report);
    rec.target.flag = true;
    copyColumns(
        rows, notice::Table::Target, rec,
        [](const notice::NoticeField&, std::size_t) { return Into{nullptr, Form::AsStored}; },
        [](const notice::NoticeField&, const std::string*) {});
    return true;
}

bool readFromZEL04Elements(std::int32_t terrakey, notice::ZEL04Elements& zel, const std::string& noticeType,
                           NoticeRows& source, platform::Report& report)
{
    static constexpr const char* kProc = "readFromZEL04Elements";
    KeyedRows& rows = source.rows(NoticeTable::Elements, terrakey);
    if (!rows.at(terrakey))
        return !rows.failed() || reportDbErr(source.connection(), kProc, report);
    // The row is read into a copy so that zel stays unchanged when the key turns out to have
    // several rows.
    NoticeRecord holder;  // kept only when the row is the notice's only one
    holder.zel = zel;
    notice::ZEL04Elements& read = holder.zel;
    read.flag = true;
    // The conversion point counts as given when any of its columns holds a value.
    copyColumns(
        rows, notice::Table::Elements, holder,
        [](const notice::NoticeField&, std::size_t) { return Into{nullptr, Form::AsStored}; },
        [&read](const notice::NoticeField& f, std::string* into) {
            // The conversion frequency is converted after its copy; an empty column never reaches
            // this, so it keeps its earlier value.
            if (into == &read.conv.conv_freq_assgn)
                *into = notice::convFrequency(std::move(*into));
            if (f.flags & notice::kFlagConv)
                read.conv.flag = true;
            if (f.flags & notice::kFlagConvCoord)
                read.conv.coord.flag = true;
        });
    rows.next();
    // A second row for the key leaves zel untouched and still counts as success.
    if (rows.at(terrakey))
        return true;  // several rows: none is read
    if (rows.failed())
        return reportDbErr(source.connection(), kProc, report);
    zel = read;
    // The allotment is read only for an allotment notice whose elements row was unique.
    if (notice::isAllotment(noticeType))
        return readFromZEL04Allotment(terrakey, zel, source, report);
    return true;
}

bool readFromZEL04Allotment(std::int32_t terrakey, notice::ZEL04Elements& zel, NoticeRows& source,
                            platform::Report& report)
{
    static constexpr const char* kProc = "readFromZEL04Allotment";
    KeyedRows& rows = source.rows(NoticeTable::Allotment, terrakey);
    if (!rows.at(terrakey))  // none: a digital part without an allotment
        return !rows.failed() || reportDbErr(source.connection(), kProc, report);
    const db::Statement& st = rows.row();
    notice::Allotment& a = zel.allotment;
    std::string name, area, subAreas;
    const std::optional<std::int64_t> allotkey = st.integer("allotkey");
    // Every column is copied before the cursor moves, because st shows the current row only.
    const bool hasSubAreas = copyColumn(st, "nb_sub_areas", subAreas, Form::Trim);
    copyColumn(st, "allot_name", name, Form::Trim);
    copyColumn(st, "geo_area", area, Form::Trim);
    rows.next();
    // A second row for the key is refused with a message, and the allotment stays unchanged.
    if (rows.at(terrakey))
        return readMessage("readFromZEL04Allotment: The assignment " + std::to_string(terrakey) +
                               " is not UNIQUE. Please consult the administrator!",
                           report);
    if (rows.failed())
        return reportDbErr(source.connection(), kProc, report);
    a.flag = true;
    // An empty name or area keeps the value the record already held.
    if (!name.empty())
        a.allot_name = name;
    if (!area.empty())
        a.geo_area = area;
    // Without a count of sub-areas, no sub-area rows are read.
    if (!hasSubAreas)
        return true;
    a.nb_sub_areas = subAreas;
    // A count of sub-areas with a NULL allotkey is an error, since the sub-areas are found by that
    // key.
    if (!allotkey) {
        reportErr(notice::kErrInvalidNull, kProc, "Invalid use of Null", report);
        return false;
    }
    return readZEL04SubArea(terrakey, std::int32_t(*allotkey), zel, source, report);
}

bool readZEL04SubArea(std::int32_t terrakey, std::int32_t allotkey, notice::ZEL04Elements& zel, NoticeRows& source,
                      platform::Report& report)
{
    static constexpr const char* kProc = "readZEL04SubArea";
    KeyedRows& rows = source.rows(NoticeTable::SubAreas, allotkey);
    std::size_t slot = 0;
    bool any = false;
    auto& ids = zel.allotment.contour_id;
    // Sub-area rows are found by the allotment's key, not the notice's; the notice key only names
    // the allotment in messages.
    for (; rows.at(allotkey); rows.next()) {
        any = true;
        const std::string id = notice::trimValue(rows.row().text(1));
        if (id.empty())
            continue;
        // More non-empty ids than the record's contour id slots is an index error; ids already
        // placed stay in the record.
        if (slot == ids.size()) {
            reportTooManySubAreas(kProc, report);
            return false;
        }
        ids[slot++] = id;
    }
    if (rows.failed())
        return reportDbErr(source.connection(), kProc, report);
    // An allotment that declares sub-areas but has no sub-area rows is reported as possibly
    // corrupted.
    if (!any)
        return readMessage("readZEL04SubArea: The Assignment " + std::to_string(terrakey) +
                               " may be corrupted. Please consult the administrator!",
                           report);
    return true;
}

bool readFromFMTVOpPrds(std::int32_t terrakey, notice::FlaggedPair& opPeriod, NoticeRows& source,
                        platform::Report& report)
{
    KeyedRows& rows = source.rows(NoticeTable::OpPeriod, terrakey);  // the first row only
    if (!rows.at(terrakey))
        return !rows.failed() || reportDbErr(source.connection(), "readFromFMTVOpPrds", report);
    opPeriod.flag = true;
    // Both period ends come back through padZeros4, and an empty column keeps the earlier value.
    copyColumn(rows.row(), 1, opPeriod.first, Form::Pad4);
    copyColumn(rows.row(), 2, opPeriod.second, Form::Pad4);
    return true;
}

bool readFromFMTVCoord(std::int32_t terrakey, notice::AdmList& list, NoticeRows& source)
{
    return readAdmRows(NoticeTable::Coord, "fmtv_coord", terrakey, list, source);
}

bool readFromZELCoordA(std::int32_t terrakey, notice::AdmList& list, NoticeRows& source)
{
    return readAdmRows(NoticeTable::CoordA, "zel_coord_analog_KOLV", terrakey, list, source);
}

bool readFromZELCoordO(std::int32_t terrakey, notice::AdmList& list, NoticeRows& source)
{
    return readAdmRows(NoticeTable::CoordO, "zel_coord_other_service", terrakey, list, source);
}

bool readFromFMTVAntHgt(std::int32_t terrakey, NoticeRecord& rec, NoticeRows& source, platform::Report& report)
{
    static constexpr AzimuthTable kTable{"readFromFMTVAntHgt", NoticeTable::Heights, "", true};
    return readAzimuthRows(kTable, terrakey, rec.effHgt, source, report);
}

bool readFromFMTVAntDiagr_H(std::int32_t terrakey, NoticeRecord& rec, NoticeRows& source, platform::Report& report)
{
    static constexpr AzimuthTable kTable{"readFromFMTVAntDiagr_H", NoticeTable::Diagrams, "H", false};
    return readAzimuthRows(kTable, terrakey, rec.attnH, source, report);
}

bool readFromFMTVAntDiagr_V(std::int32_t terrakey, NoticeRecord& rec, NoticeRows& source, platform::Report& report)
{
    static constexpr AzimuthTable kTable{"readFromFMTVAntDiagr_V", NoticeTable::Diagrams, "V", false};
    return readAzimuthRows(kTable, terrakey, rec.attnV, source, report);
}

bool readFromFMTVRmks(std::int32_t terrakey, std::string& remarks, NoticeRows& source)
{
    KeyedRows& rows = source.rows(NoticeTable::Remarks, terrakey);
    std::string text, room;
    // Remarks are joined in stored row order, with nothing between the pieces.
    for (; rows.at(terrakey); rows.next())
        text += rows.row().textView(1, room);
    if (rows.failed())
        return false;
    // Assigned only after a clean read, so a failed read leaves the earlier remarks; no rows give
    // an empty text.
    remarks = text;  // the stored remarks, even when there are none
    return true;
}

}  // namespace database
