/*
 * Tracks how an import meets the end of the program and where it stopped. The constructor swaps a
 * forwarder to onExit's callable into the options' stopAtExit hook, and the destructor puts the
 * earlier hook back, so the hook reaches this object only while it lives. stopAt and filesFailed
 * record the stopping notice, which line turns into the closing text. tell and ask check ending
 * before and after each box, and send what a box says to the options' whenEnded once the end has
 * come.
 */
#include "app/core/ImportStop.h"

#include "app/core/NoticeImport.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

namespace app {

std::string noticeRuns(std::vector<std::int32_t> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    // Example: {15, 3, 7, 8, 9, 10, 11, 12, 14} sorts and prints "3, 7 to 12, 14, 15". The run 7
    // to 12 spans five steps, while 14 and 15 span one and stay a pair. Equal numbers do not join
    // a run, so a duplicate is printed again.
    for (std::size_t first = 0; first < numbers.size();) {
        std::size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[first]);
        if (last > first)
            text += (last - first >= 2 ? " to " : ", ") + std::to_string(numbers[last]);
        first = last + 1;
    }
    return text;
}

namespace {

// What a stop that the database's files made says of the notices stored before it.
std::string storedSoFar(int stored)
{
    if (stored == 0)
        return "No notice was stored; ";
    return stored == 1 ? "1 notice was stored and stays in it; "
                       : std::to_string(stored) + " notices were stored and stay in it; ";
}

}  // namespace

ImportStop::ImportStop(const ImportOptions& options, platform::Prompter& prompter)
    : m_options(options), m_prompter(prompter)
{
    if (m_options.stopAtExit)
        m_before = std::exchange(*m_options.stopAtExit, [this] { return m_onExit ? m_onExit() : std::string(); });
}

ImportStop::~ImportStop()
{
    if (m_options.stopAtExit)
        *m_options.stopAtExit = std::move(m_before);
}

bool ImportStop::ending() const
{
    return m_exiting || (m_options.ended && m_options.ended());
}

void ImportStop::filesFailed(std::int32_t n, std::string cause)
{
    // m_at of 0 means not stopped, so the earliest stop wins: filesFailed(40) followed by
    // filesFailed(25) leaves 25. The cause is replaced on each call.
    if (m_at == 0 || n < m_at)
        m_at = n;
    m_cause = std::move(cause);
}

std::string ImportStop::line(const std::string& database, bool replaced, const std::vector<std::int32_t>& notStored,
                             int stored) const
{
    std::vector<std::int32_t> before;  // the stop names the notices from it on
    // Notices from m_at on are covered by the sentence below; only the earlier ones are listed by
    // number.
    std::copy_if(notStored.begin(), notStored.end(), std::back_inserter(before),
                 [this](std::int32_t n) { return n < m_at; });
    const std::string why = byFiles()
                                ? "the database cannot be written any more: " + m_cause + ". " + storedSoFar(stored)
                                : std::string("the program was ended: ");
    const std::string earlier =
        replaced ? "it replaced the earlier " + std::filesystem::path(database).filename().string() + "; " : "";
    return "The import into " + database + " was stopped because " + why + earlier +
           "the notices of the file from No " + std::to_string(m_at) + " on were not stored" +
           (before.empty() ? std::string()
                           : (before.size() == 1 ? ", nor was notice " : ", nor were notices ") + noticeRuns(before)) +
           ".";
}

void ImportStop::tell(const platform::Message& m)
{
    if (!ending()) {
        m_boxUp = m;
        m_prompter.message(m.text, m.title, m.icon);
        m_boxUp.reset();
    }
    // Checked again after the box: an end that came while it was up may have closed it unread, so
    // its text also goes to whenEnded.
    if (ending())
        tellUnasked(m);
}

std::optional<bool> ImportStop::ask(const std::string& text, const std::string& title,
                                    platform::Prompter::Default byDefault)
{
    if (ending())
        return std::nullopt;
    const bool yes = m_prompter.askYesNo(text, title, byDefault);
    if (ending())
        return std::nullopt;  // not the user's answer: the question was closed
    return yes;
}

void ImportStop::tellBoxUp()
{
    if (m_boxUp)
        tellUnasked(*std::exchange(m_boxUp, std::nullopt));
}

void ImportStop::tellUnasked(const platform::Message& m) const
{
    if (m_options.whenEnded)
        m_options.whenEnded->message(m.text, m.title, m.icon);
}

}  // namespace app
