/*
 * Resets notice records to empty before a notice is read, and copies target values into the
 * notice's own fields. The small resets assign a default-constructed value. The whole-record
 * resets go through the shared field table with clearFields, so every field listed there is
 * cleared without changes here. initNotice chains all the pieces. initNtcMain keeps `adm`, which
 * comes from the HEAD section and holds for the file.
 */
#include "notice/NoticeRecord.h"

#include "notice/FieldUtils.h"
#include "notice/NoticeFields.h"

namespace notice {

void initFlaggedPair(FlaggedPair& pair)
{
    pair = FlaggedPair{};
}

void initCoordParts(CoordParts& coord)
{
    coord = CoordParts{};
}

void initTargetRef(TargetRef& target)
{
    target = TargetRef{};
}

void initAdmList(AdmList& list)
{
    list = AdmList{};
}

void initConv(ConvPoint& conv)
{
    conv.flag = false;
    conv.conv_freq_assgn.clear();
    initCoordParts(conv.coord);
}

void initAllotment(Allotment& allotment)
{
    allotment = Allotment{};
}

void initContour(Contour& contour)
{
    contour.flag = false;
    contour.contour_id.clear();
    contour.nb_test_pts.clear();
    // A reset contour still holds two empty point slots, not none.
    contour.points.assign(2, FlaggedPair{});
}

namespace {

// Empties every field that `table` stores, and those the writer writes as `written`.
void clearFields(NoticeRecord& rec, Table table, Written written)
{
    for (const NoticeField& f : noticeFields())
        if (f.table == table || f.written == written)
            for (int part = 0; part < (f.coord ? 4 : 1); ++part)
                fieldOf(f, rec, part).clear();
}

}  // namespace

void initZelElements(ZEL04Elements& zel)
{
    // The record is only a carrier: the digital part is moved in, cleared through the table and
    // moved back.
    NoticeRecord holder;  // the digital part's fields are addressed through a record
    holder.zel = std::move(zel);
    // Fields written as Never are cleared as well; any of them outside the digital part are thrown
    // away with `holder`.
    clearFields(holder, Table::Elements, Written::Never);
    zel = std::move(holder.zel);
    zel.flag = false;
    // Unlike the other fields, this one resets to "FALSE", not to "".
    zel.coord_self = "FALSE";
    initAdmList(zel.coordA);
    initAdmList(zel.coordO);
    initConv(zel.conv);
    initAllotment(zel.allotment);
    initContour(zel.contour);
}

void clearNtcAdm(NoticeRecord& rec)
{
    rec.adm.clear();
}

void initNtcMain(NoticeRecord& rec)
{
    // The notice's own row and both remarks.
    std::string adm = std::move(rec.adm);
    clearFields(rec, Table::Terra, Written::Lead);
    rec.adm = std::move(adm);
    rec.flag = false;
}

void initNotice(NoticeRecord& rec)
{
    initNtcMain(rec);
    initTargetRef(rec.target);
    initFlaggedPair(rec.opPeriod);
    initAdmList(rec.coordAdm);
    for (int k = 0; k < kAzimuthSlots; ++k) {
        initFlaggedPair(rec.attnV[k]);
        initFlaggedPair(rec.attnH[k]);
        initFlaggedPair(rec.effHgt[k]);
    }
    initZelElements(rec.zel);
}

void copyTargetToNtc(NoticeRecord& rec)
{
    // Nothing is copied unless the target section was read.
    if (!rec.target.flag)
        return;
    for (const TargetField& t : targetFields())
        for (int part = 0; part < partCount(t.target); ++part) {
            const std::string& from = valueOf(t.target, rec, part);
            // An empty target part leaves the notice's own value as it was.
            if (from.empty())
                continue;
            const int width = padWidth(t.own, part);
            // A pad width of 0 copies the value as it is.
            fieldOf(t.own, rec, part) = width ? padZeros(from, width) : from;
        }
}

}  // namespace notice
