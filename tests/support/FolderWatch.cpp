/*
 * Turns changes to one folder's files into readable lines through a non-blocking inotify
 * descriptor. The constructor opens the descriptor and watches the kinds in kChanges; a failure at
 * either step is kept as text, and changes() then returns that text as its only entry. Each
 * changes() call drains everything queued since the last one, so each event is listed once.
 */
#include "FolderWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace testing_support {
namespace {

// Opening and reading are not asked for. The kernel reports a queue overflow without being asked,
// so IN_Q_OVERFLOW is handled apart from this mask.
constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

// Joins the names of the set bits in table order: IN_CREATE with IN_MODIFY gives "made, written".
// Bits not in the table, such as IN_ISDIR, add nothing.
std::string what(std::uint32_t mask)
{
    const std::pair<std::uint32_t, const char*> names[] = {
        {IN_CREATE, "made"},
        {IN_MODIFY, "written"},
        {IN_ATTRIB, "given new times or modes"},
        {IN_CLOSE_WRITE, "closed after writing"},
        {IN_MOVED_FROM, "renamed from"},
        {IN_MOVED_TO, "renamed to"},
        {IN_DELETE, "removed"},
        {IN_DELETE_SELF, "removed, the folder"},
        {IN_MOVE_SELF, "moved, the folder"},
        {IN_Q_OVERFLOW, "too many changes to list"},
    };
    std::string said;
    for (const auto& [bit, name] : names)
        if (mask & bit)
            said += std::string(said.empty() ? "" : ", ") + name;
    return said;
}

}  // namespace

FolderWatch::FolderWatch(const std::filesystem::path& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        m_failure = std::string("no watch: ") + std::strerror(errno);
    else if (::inotify_add_watch(m_fd, folder.c_str(), kChanges) < 0)
        m_failure = "no watch on " + folder.string() + ": " + std::strerror(errno);
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::vector<std::string> FolderWatch::changes()
{
    if (!m_failure.empty())
        return {m_failure};
    std::vector<std::string> changes;
    // The buffer is aligned so that the event header cast from it at any record start is aligned.
    alignas(inotify_event) char buffer[4096];
    // One read may return several events. With the descriptor non-blocking, an empty queue makes
    // read fail, which ends the loop.
    for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & (kChanges | IN_Q_OVERFLOW))
                changes.push_back(what(event->mask) + (event->len ? std::string(" ") + event->name : ""));
            // Each record is the fixed header followed by len bytes of padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    return changes;
}

}  // namespace testing_support
