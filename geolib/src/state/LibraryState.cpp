/*
 * Provides the single process-wide LibraryState, obtained on first use after watchForExit is
 * called, and WDBUNIT, which on its first call clears the error record, refuses the restricted
 * units, records the index unit and resets the named parts in a fixed order.
 */
#include "state/LibraryState.h"

#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Lasting.h"

namespace geo {

LibraryState& libraryState()
{
    // The static reference is set up once, so later calls return the same state without calling
    // watchForExit again.
    static LibraryState& state = []() -> LibraryState& {
        watchForExit();
        return lasting<LibraryState>();
    }();
    return state;
}

void WDBUNIT(std::int32_t unit)
{
    LibraryState& s = libraryState();
    if (s.frame.initialised)
        return;
    // The flag is set before the unit check, so a refused unit still leaves the library marked as
    // initialised.
    s.frame.initialised = true;
    ErrorRecord& e = errorRecord();
    toFixed(e.routineName, 12, "");
    for (auto& line : e.messageLines)
        toFixed(line, 60, "");
    e.errorKind = std::int32_t(FatalKind::FreeLines);
    if (unit == kPointUnit || unit == kReservedUnit)
        fatalMessage("WDBUNIT", " 75/76 ARE RESTRICTED UNIT-NUMBERS");
    s.frame.indexUnit = unit;
    // The parts WDBUNIT resets, in this order.
    s.indexFile.reset();
    s.map.reset();
    s.areaLists.reset();
    s.zones.reset();
    s.regions.reset();
    s.frame.optionString.fill('0');
}

}  // namespace geo
