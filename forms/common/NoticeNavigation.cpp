/*
 * Chooses which entry form shows a notice and steps through the list of notice keys, skipping
 * entries marked deleted. getNextNtcKey moves state.currentNtcIndex to the live entry it finds and
 * returns that entry's key. enableStepButtons then probes one place past the current entry in each
 * direction. formReactions bundles the form-wide handlers for checks, reset, choices and save.
 */
#include "forms/common/NoticeNavigation.h"

#include "forms/common/FieldChecks.h"
#include "forms/common/NoticeForm.h"
#include "forms/common/SaveChecks.h"
#include "forms/common/Validators.h"
#include "forms/common/Visibility.h"

#include "notice/NoticeRules.h"

#include <QLineEdit>

#include <array>

namespace forms {
namespace {

using app::kDeletedEntry;
using app::kNotFound;

// The sound-broadcasting bands, in MHz, bounds included.
constexpr std::array<std::pair<double, double>, 2> kSoundBands{{{47.0, 68.0}, {87.5, 108.0}}};

bool isLive(const app::AppState& state, std::int32_t index)
{
    return state.ntcIndexList[std::size_t(index)] != kDeletedEntry;
}

bool inList(const app::AppState& state, std::int32_t index)
{
    return index >= 0 && index < state.ntcCount;
}

// The place of the first live entry at `index` or further in the step's direction, within the
// list; kNotFound for none.
std::int32_t liveFrom(const app::AppState& state, std::int32_t index, int step)
{
    // The loop stops at the list's bounds, so a start of -1 or ntcCount gives kNotFound without
    // reading outside the list.
    for (; inList(state, index); index += step)
        if (isLive(state, index))
            return index;
    return kNotFound;
}

}  // namespace

int getNtcScreenType(const notice::NoticeRecord& rec)
{
    // A notice carrying a target is placed by fragment first, then by the target's assigned
    // frequency. 100 MHz lies in 87.5–108 and gives the sound form; 200 MHz or an unreadable
    // frequency gives the television form.
    if (notice::carriesTarget(rec.notice_typ)) {
        if (rec.fragment == "GE84")
            return kSoundForm;
        if (rec.fragment == "GE89")
            return kTvForm;
        const std::optional<double> mhz = numericValue(rec.target.freq_assgn);
        if (!mhz)
            return kTvForm;
        for (const auto& [low, high] : kSoundBands)
            if (*mhz >= low && *mhz <= high)
                return kSoundForm;
        return kTvForm;
    }
    if (rec.notice_typ == "T01")
        return kSoundForm;
    if (rec.notice_typ == "T02")
        return kTvForm;
    // 0 matches neither form kind, so formTypeOf and loadNtcForm give nullptr for it.
    return 0;
}

std::int32_t getNextNtcKey(app::AppState& state, std::int32_t start, int direction)
{
    // Any direction other than 1 steps backwards.
    const std::int32_t i = liveFrom(state, start, direction == 1 ? 1 : -1);
    if (i == kNotFound)
        return kNotFound;
    state.currentNtcIndex = i;
    return state.ntcIndexList[std::size_t(i)];
}

bool hasNextNtc(const app::AppState& state, std::int32_t index)
{
    return liveFrom(state, index, 1) != kNotFound;
}

bool hasPrevNtc(const app::AppState& state, std::int32_t index)
{
    return liveFrom(state, index, -1) != kNotFound;
}

void writeNtcNumber(NoticeForm& form, std::int32_t terrakey)
{
    form.control<QLineEdit>("Txt_Ntc_Number")->setText(QString::number(terrakey));
}

void enableStepButtons(NoticeForm& form, const app::AppState& state)
{
    // The searches start beside the current entry, so the current entry never counts as a next or
    // previous one.
    form.control("Button_Next_Ntc")->setEnabled(hasNextNtc(state, state.currentNtcIndex + 1));
    form.control("Button_Prev_Ntc")->setEnabled(hasPrevNtc(state, state.currentNtcIndex - 1));
}

FormReactions formReactions()
{
    return {
        [](NoticeForm& form, platform::Prompter& prompter) {
            new FieldChecks(form, prompter);  // owned by the form
        },
        [](NoticeForm& form) {
            resetForm(form);
            clearFrgAndDate(form);
        },
        [](NoticeForm& form, std::string_view control) { applyChoice(form, control); },
        [](NoticeForm& form, db::Connection& conn, platform::Prompter& prompter) {
            return maySave(form, conn, prompter);
        },
    };
}

}  // namespace forms
