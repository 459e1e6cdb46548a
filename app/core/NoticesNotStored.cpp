/*
 * Builds the import's closing message on notices not stored. message collects each distinct reason
 * in first-seen order, then says the one shared reason, else points to the report, else lists
 * every reason, and ends with the counts and the numbers passed through noticeRuns.
 */
#include "app/core/NoticesNotStored.h"

#include "app/core/ImportStop.h"

#include <algorithm>

namespace app {

std::vector<std::int32_t> NoticesNotStored::numbers() const
{
    std::vector<std::int32_t> numbers;
    for (const NotStored& n : m_notices)
        numbers.push_back(n.number);
    return numbers;
}

std::string NoticesNotStored::message(int notices, const std::string& database, const std::string& report) const
{
    std::vector<std::string> reasons;
    // A linear search drops repeated reasons: "full", "full", "bad" gives two, so with a report it
    // names the report.
    for (const NotStored& n : m_notices)
        if (std::find(reasons.begin(), reasons.end(), n.why) == reasons.end())
            reasons.push_back(n.why);
    std::string why;
    if (reasons.size() == 1) {
        why = ": " + reasons.front();
    } else if (!report.empty()) {
        why = "; the report " + report + " says why for each";
    } else {
        for (const std::string& r : reasons)
            why += (why.empty() ? "" : "; ") + r;
        why = ", for these reasons: " + why;
    }
    return std::to_string(count()) + " of the " + std::to_string(notices) + " notices of the file were not stored in " +
           database + why + ". Notices not stored, by their number in the file: " + noticeRuns(numbers()) + ".";
}

}  // namespace app
