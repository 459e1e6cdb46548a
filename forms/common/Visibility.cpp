/*
 * Shows, hides and empties a notice form's controls by finding them by name in the form's control
 * table, where each row's group bits and container decide which helpers reach it. applyChoice runs
 * when an option or list changes: it sets the target, station and Article 11 frames for the chosen
 * intent or fragment, then lets applyAntennaRule set the two attenuation frames from the antenna
 * direction and polarisation lists. resetForm chains the clear helpers and ends by showing every
 * block.
 */
#include "forms/common/Visibility.h"

#include "forms/common/FormBuilder.h"
#include "forms/common/NoticeForm.h"
#include "notice/NoticeRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace forms {
namespace {

constexpr std::string_view kFrameA11 = "Frame_A11_Only";
constexpr std::string_view kFrameTrg = "FrameTrg";
constexpr std::string_view kFrameAttnH = "Frame_9NH_AttnH";
constexpr std::string_view kFrameAttnV = "Frame_9NV_AttnV";
constexpr std::string_view kAntDir = "Combo_9_AntDir";
constexpr std::string_view kPolar = "Combo_9D_Polariz";
constexpr std::string_view kFragments = "FrameFrg";
constexpr std::string_view kIntents = "FrameIntent";
constexpr std::string_view kArticle11 = "OptFrg_A11";
constexpr std::string_view kAdd = "OptInt_Add";
constexpr std::string_view kModify = "OptInt_Mod";
constexpr std::string_view kSuppress = "OptInt_Sup";
constexpr std::string_view kWithdraw = "OptInt_Wdraw";

void setShown(NoticeForm& form, std::string_view name, bool shown)
{
    // A name with no control on this form is skipped silently.
    if (QWidget* w = form.control(name))
        w->setVisible(shown);
}

// Empties a text box; puts a list on its empty item.
void clear(NoticeForm& form, std::string_view name)
{
    // Only text boxes and lists are reset; a control of any other kind is left unchanged.
    if (auto* box = form.control<QLineEdit>(name))
        box->clear();
    else if (auto* list = form.control<QComboBox>(name))
        list->setCurrentIndex(0);
}

// Shows or hides every control of the group, in table order: a hide moves the focus only
// forward to a control still shown, so the order never changes where it ends.
void showGroup(NoticeForm& form, Group group, bool shown)
{
    for (const ControlRow& row : form.controls())
        if (row.groups & group)
            setShown(form, row.name, shown);
}

// Empties every control of the group, in table order. Of the lists only the antenna lists answer
// a reset, and in either order they end with both attenuation frames shown.
void clearGroup(NoticeForm& form, Group group)
{
    for (const ControlRow& row : form.controls())
        if (row.groups & group)
            clear(form, row.name);
}

void clearAzimuths(NoticeForm& form, std::string_view family)
{
    // Each family has 36 azimuth boxes, slots 0 to 35, named by azimuthBoxName.
    for (int slot = 0; slot < 36; ++slot)
        clear(form, azimuthBoxName(family, slot));
}

// Turns off every option inside `container`.
void optionsOff(NoticeForm& form, std::string_view container)
{
    // Only option buttons whose container is exactly that name are turned off; an option inside
    // another frame is not reached.
    for (const ControlRow& row : form.controls())
        if (row.kind == Kind::OptionButton && row.container == container)
            setOptionOff(*form.control<QRadioButton>(row.name));
}

bool isOn(const NoticeForm& form, std::string_view option)
{
    const auto* b = form.control<QRadioButton>(option);
    // A missing option counts as off.
    return b && b->isChecked();
}

// A fragment option other than Article 11 is on.
bool otherFragmentOn(const NoticeForm& form)
{
    for (const ControlRow& row : form.controls())
        if (row.kind == Kind::OptionButton && row.container == kFragments && row.name != kArticle11 &&
            isOn(form, row.name))
            return true;
    return false;
}

QString listText(const NoticeForm& form, std::string_view name)
{
    const auto* list = form.control<QComboBox>(name);
    // A missing list yields empty text, which applyAntennaRule treats as no choice and so shows
    // both frames.
    return list ? list->currentText() : QString();
}

}  // namespace

void hideFrameA11(NoticeForm& form) { setShown(form, kFrameA11, false); }
void showFrameA11(NoticeForm& form) { setShown(form, kFrameA11, true); }
void hideFrameTrg(NoticeForm& form) { setShown(form, kFrameTrg, false); }
void showFrameTrg(NoticeForm& form) { setShown(form, kFrameTrg, true); }
void hideFrameAttnH(NoticeForm& form) { setShown(form, kFrameAttnH, false); }
void showFrameAttnH(NoticeForm& form) { setShown(form, kFrameAttnH, true); }
void hideFrameAttnV(NoticeForm& form) { setShown(form, kFrameAttnV, false); }
void showFrameAttnV(NoticeForm& form) { setShown(form, kFrameAttnV, true); }

void hideStationBlock(NoticeForm& form)
{
    hideFrameA11(form);
    hideFrameAttnH(form);
    hideFrameAttnV(form);
    showGroup(form, kStationBlock, false);
}

void showStationBlock(NoticeForm& form)
{
    showFrameA11(form);
    showFrameAttnH(form);
    showFrameAttnV(form);
    showGroup(form, kStationBlock, true);
}

void clearOpData(NoticeForm& form) { clearGroup(form, kOpData); }
void clearTargetData(NoticeForm& form) { clearGroup(form, kTargetData); }
void clearAttnH(NoticeForm& form) { clearAzimuths(form, "Txt_9NHAzm"); }
void clearAttnV(NoticeForm& form) { clearAzimuths(form, "Txt_9NVAzm"); }
void clearEffHgt(NoticeForm& form) { clearAzimuths(form, "Txt_9EC_azm"); }

void clearFrgAndDate(NoticeForm& form)
{
    optionsOff(form, kFragments);
    clearGroup(form, kNoticeDate);
}

void clearStationData(NoticeForm& form)
{
    clearGroup(form, kStationData);
    // A list already on its empty item signals nothing; the rule follows the lists all the same.
    applyAntennaRule(form);
}

void clearIntent(NoticeForm& form)
{
    clearStationData(form);
    optionsOff(form, kIntents);
}

void showAllBlocks(NoticeForm& form)
{
    showStationBlock(form);
    showFrameTrg(form);
}

void resetForm(NoticeForm& form)
{
    // The intent goes first: clearing station data reruns the antenna rule, and showAllBlocks at
    // the end shows every frame again, whatever that rule hid.
    clearIntent(form);
    clearOpData(form);
    clearTargetData(form);
    clearAttnH(form);
    clearAttnV(form);
    clearEffHgt(form);
    showAllBlocks(form);
}

void applyAntennaRule(NoticeForm& form)
{
    const QString dir = listText(form, kAntDir);
    const QString polar = listText(form, kPolar);
    // Both frames show unless the direction is ND, or D with a polarisation; for example, D with
    // an empty polarisation keeps both shown.
    bool showH = true;
    bool showV = true;
    if (dir == "ND") {
        showH = showV = false;
    } else if (dir == "D" && !polar.isEmpty()) {
        const std::string p = polar.toStdString();
        if (!notice::isKnownPolarisation(p))
            return;  // a polarisation the rule does not know leaves the frames as they are
        showH = notice::carriesHorizontal(p);
        showV = notice::carriesVertical(p);
    }
    setShown(form, kFrameAttnH, showH);
    setShown(form, kFrameAttnV, showV);
}

void applyChoice(NoticeForm& form, std::string_view control)
{
    // Read before any frame changes. With a suppression or withdrawal on, the station block is
    // hidden, so choosing Article 11 then leaves its frame hidden.
    const bool stationLess = isOn(form, kSuppress) || isOn(form, kWithdraw);
    if (control == kAdd || control == kModify) {
        // The target frame is shown for a modification and hidden for an addition.
        // showStationBlock in between also shows the Article 11 and attenuation frames, which the
        // next two steps may hide again.
        if (control == kModify)
            showFrameTrg(form);
        showStationBlock(form);
        if (control == kAdd)
            hideFrameTrg(form);
        // Any fragment other than Article 11 keeps the Article 11 frame hidden.
        if (otherFragmentOn(form))
            hideFrameA11(form);
        applyAntennaRule(form);
    } else if (control == kSuppress || control == kWithdraw) {
        showFrameTrg(form);
        hideStationBlock(form);
    } else if (control == kArticle11) {
        if (!stationLess)
            showFrameA11(form);
    } else if (control == kAntDir || control == kPolar) {
        applyAntennaRule(form);
    } else if (const ControlRow* row = findRow(form.controls(), control);
               row && row->kind == Kind::OptionButton && row->container == kFragments) {
        hideFrameA11(form);
    }
}

}  // namespace forms
