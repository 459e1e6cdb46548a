/*
 * Builds the text of an electronic notice file from notice records. Each section is a string of
 * "key = value" lines, each starting with CR LF, wrapped in an opening and a closing tag.
 * writeNoticeSection walks the shared field table and asks writes() whether each field's group
 * applies to this notice. It converts each value with fileValue, then appends the sub-sections for
 * coordination lists and antenna data. Lead fields go before the "Notice No" line and all others
 * after it. Empty values are dropped line by line, and a sub-section with no lines becomes "".
 */
#include "notice/NoticeFileWriter.h"

#include "notice/FieldUtils.h"
#include "notice/NoticeFields.h"
#include "notice/NoticeRules.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace notice {
namespace {

// A key line starts with this separator instead of ending with it, so a section adds one more
// before its closing tag.
constexpr const char* kCrLf = "\r\n";

// Appends what keyValueLine gives for the key `key` + `keyEnd`: the notice's text is built in
// one string, without one of its own for each line.
void appendKeyValue(std::string& out, std::string_view key, std::string_view keyEnd, std::string_view value)
{
    // A key needs at least one of its two parts. An empty value writes nothing, which keeps unset
    // fields out of the file.
    if ((key.empty() && keyEnd.empty()) || value.empty())
        return;
    out += kCrLf;
    // `from` marks where the key begins, so the scan below leaves the CR LF just appended intact.
    const std::size_t from = out.size();
    out.append(key).append(keyEnd).append(" = ").append(value);
    // A key or value never starts a new line of the file.
    for (auto c = out.begin() + std::ptrdiff_t(from); c != out.end(); ++c)
        if (*c == '\r' || *c == '\n')
            *c = ' ';
}

// Writes one t_adm line per administration, in list order. Empty entries are skipped, so a list of
// blanks gives "" and wrapSection then drops its section.
std::string admLines(const AdmList& list)
{
    std::string body;
    for (const std::string& adm : list.adm)
        appendKeyValue(body, "t_adm", {}, adm);
    return body;
}

// A slot's first is joined to the key as its ending: key "t_attn@azm", first "90" and second "-3"
// give "t_attn@azm90 = -3". A slot with an empty second is skipped.
std::string azimuthLines(const AzimuthSlots& slots, std::string_view key)
{
    std::string body;
    for (const FlaggedPair& s : slots)
        appendKeyValue(body, key, s.first, s.second);
    return body;
}

// Whether the writer writes the fields of a group for this notice.
bool writes(Written group, const NoticeRecord& rec)
{
    const std::string& type = rec.notice_typ;
    switch (group) {
    case Written::Never: return false;
    case Written::Lead:
    case Written::Always: return true;
    case Written::Target: return rec.target.flag;
    case Written::Position:
        // Analogue notices always write position fields. Digital assignments write them unless
        // their intent drops the position, which in the rules table is SUPPRESS.
        return isAnalogue(type) || (isDigitalAssignment(type) && !dropsPosition(rec.intent));
    case Written::OpAgency: return rec.fragment == "NTFD_RR";
    // Operating agency and period belong only to the NTFD_RR fragment, and the period also needs
    // its own flag.
    case Written::OpPeriod: return rec.fragment == "NTFD_RR" && rec.opPeriod.flag;
    case Written::Digital:
    case Written::AllotmentIds: return rec.zel.flag;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

// A field's value as the file gives it.
std::string fileValue(const NoticeField& f, const NoticeRecord& rec)
{
    switch (f.kind) {
    case ValueKind::Longitude:
    case ValueKind::Latitude:
        // A coordinate field has four parts, read by part index and joined by formatCoord.
        return formatCoord(valueOf(f, rec, 0), valueOf(f, rec, 1), valueOf(f, rec, 2), valueOf(f, rec, 3));
    case ValueKind::Time: return formatHHMM(valueOf(f, rec));
    case ValueKind::Date: return formatFileDate(valueOf(f, rec));
    default: break;
    }
    const std::string& value = valueOf(f, rec);
    // The conversion frequency is recognised by the address of the string valueOf returns, so only
    // that field gets its commas turned into points.
    return &value == &rec.zel.conv.conv_freq_assgn ? convFrequency(value) : value;
}

}  // namespace

std::string keyValueLine(const std::string& key, const std::string& value)
{
    std::string line;
    appendKeyValue(line, key, {}, value);
    return line;
}

std::string wrapSection(const std::string& name, const std::string& body)
{
    if (name.empty() || body.empty())
        return {};
    // For example, name "COORD_A" with body "\r\nt_adm = F" gives "<COORD_A>\r\nt_adm =
    // F\r\n</COORD_A>".
    return "<" + name + ">" + body + kCrLf + "</" + name + ">";
}

std::string writeHeadSection(const std::string& adm, const std::string& email)
{
    return wrapSection("HEAD", keyValueLine("t_adm", adm) + keyValueLine("t_email_addr", email));
}

std::string writeNoticeSection(const NoticeRecord& rec, std::int32_t number)
{
    std::string lead, b;
    for (const NoticeField& f : noticeFields()) {
        if (!writes(f.written, rec))
            continue;
        // Lead fields are collected apart so that they come before the Notice No line.
        std::string& to = f.written == Written::Lead ? lead : b;
        if (f.written == Written::AllotmentIds) {
            for (const std::string& id : rec.zel.allotment.contour_id)
                appendKeyValue(to, f.key, {}, id);
        } else {
            appendKeyValue(to, f.key, {}, fileValue(f, rec));
        }
    }
    const ZEL04Elements& z = rec.zel;
    // The COORD_A and COORD_O lists need both the digital part's flag and their own. Each
    // sub-section is preceded by CR LF so that it starts on a new line.
    if (z.flag && z.coordA.flag)
        b += kCrLf + writeCoordASection(z.coordA);
    if (z.flag && z.coordO.flag)
        b += kCrLf + writeCoordOSection(z.coordO);
    if (rec.coordAdm.flag)
        b += kCrLf + writeCoordSection(rec.coordAdm);
    // Only types that carry an antenna get these sections; allotment, target and contour types do
    // not.
    if (carriesAntenna(rec.notice_typ))
        b += kCrLf + writeAntHgtSection(rec) + writeAntDiagrSections(rec);
    return wrapSection("NOTICE", lead + keyValueLine("Notice No", std::to_string(number)) + b);
}

std::string writeTailSection(std::int32_t notices)
{
    if (notices < 1)
        return {};
    // The count gets a leading blank, so 3 gives "t_num_notices =  3". Unlike wrapSection, the
    // tail also ends with CR LF.
    return "<TAIL>" + keyValueLine("t_num_notices", " " + std::to_string(notices)) + kCrLf + "</TAIL>" + kCrLf;
}

std::string writeCoordSection(const AdmList& list) { return wrapSection("COORDINATION", admLines(list)); }
std::string writeCoordASection(const AdmList& list) { return wrapSection("COORD_A", admLines(list)); }
std::string writeCoordOSection(const AdmList& list) { return wrapSection("COORD_O", admLines(list)); }

std::string writeAntHgtSection(const NoticeRecord& rec)
{
    return wrapSection("ANT_HGT", azimuthLines(rec.effHgt, "t_eff_hgt@azm"));
}

std::string writeAntDiagrSections(const NoticeRecord& rec)
{
    const std::string h = azimuthLines(rec.attnH, "t_attn@azm");
    // Both patterns use the same key, and only the section tag tells them apart. A pattern with no
    // values leaves out both its section and its separator.
    const std::string v = azimuthLines(rec.attnV, "t_attn@azm");
    std::string out;
    if (!h.empty())
        out += kCrLf + wrapSection("ANT_DIAGR_H", h);
    if (!v.empty())
        out += kCrLf + wrapSection("ANT_DIAGR_V", v);
    return out;
}

std::string formatCoord(const std::string& deg, const std::string& min, const std::string& sec,
                        const std::string& hemisphere)
{
    if (deg.empty() || min.empty())
        return {};
    const std::string h = upperValue(hemisphere);
    int degWidth = 0;
    std::string sign;
    if (h == "E" || h == "W")
        degWidth = 3;
    else if (h == "N" || h == "S")
        degWidth = 2;
    else
        return {};
    sign = (h == "E" || h == "N") ? "+" : "-";
    // For example, "5", "30", "7", "E" give "+0053007". A hemisphere other than N, S, E or W gives
    // "".
    return sign + padZeros(deg, degWidth) + padZeros(min, 2) + padZeros(sec, 2);
}

std::string formatHHMM(const std::string& hhmm)
{
    if (hhmm.empty())
        return {};
    // For example, "1930" gives "19:30".
    return platform::midChars(hhmm, 0, 2) + ":" + platform::midChars(hhmm, 2, 2);
}

std::string formatFileDate(const std::string& date)
{
    if (date.empty())
        return {};
    // When isoDate cannot read the date, it is written unchanged.
    return isoDate(date).value_or(date);
}

}  // namespace notice
