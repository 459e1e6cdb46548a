#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The notices of an import that were not stored, by their number in the file, each with its
// reason, and what the import's closing message says of them.
class NoticesNotStored {
public:
    void add(std::int32_t number, std::string why) { m_notices.push_back({number, std::move(why)}); }
    bool empty() const { return m_notices.empty(); }
    int count() const { return int(m_notices.size()); }
    /// Their numbers in the file, in the order they were added.
    std::vector<std::int32_t> numbers() const;
    /// How many of the file's `notices` were not stored in `database`, why and which: the reason
    /// they all share, else where the kept `report` says each one's ("" when none was kept), else
    /// every reason.
    std::string message(int notices, const std::string& database, const std::string& report) const;

private:
    struct NotStored {
        std::int32_t number;
        std::string why;
    };
    std::vector<NotStored> m_notices;  // refused one by one, or lost with their batch
};

}  // namespace app
