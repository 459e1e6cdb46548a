#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// A file made beside the file it is to become (its target), which takes the target's name only
// once it is complete. Where the file system allows it the draft has no name until then
// (O_TMPFILE), so that a writer killed meanwhile leaves nothing; elsewhere (NFS, SMB), and for
// the moment between naming it and renaming it over a file it replaces, it bears a name no user
// picks that says which process of which machine made it:
// "<target>.part-<process>-<start>-<n>@<machine>". A later sweep on that machine removes such a
// file once that process is gone (removeLeftovers). Move-only.
class FileDraft {
public:
    FileDraft() = default;
    ~FileDraft();
    FileDraft(FileDraft&& other) noexcept;
    FileDraft& operator=(FileDraft&& other) noexcept;
    FileDraft(const FileDraft&) = delete;
    FileDraft& operator=(const FileDraft&) = delete;

    /// Makes the draft of the file `target` in its folder, open for reading and writing, with
    /// `mode` as open(2) gives it (under the umask); false with errno when the folder cannot take
    /// a file.
    [[nodiscard]] bool make(const std::string& target, mode_t mode);
    /// Its descriptor; -1 when there is none.
    int fd() const { return m_fd; }
    /// Gives the draft the name `target`: over a file there when `replace`, else failing with
    /// EEXIST when one is there, the draft staying for another name. False with errno when it
    /// cannot (EPERM or EOPNOTSUPP without `replace` where the file system keeps no hard links).
    /// Placed, it is a file like any other, which drop only closes.
    [[nodiscard]] bool place(const std::string& target, bool replace);
    /// Hands its descriptor to the caller, who closes it; -1 when there is none.
    int release();
    /// Removes a draft not placed and closes it; nothing when there is none.
    void drop() noexcept;

    /// Removes from `folder` (the current one when empty) the drafts of the targets whose file
    /// names `isTarget` accepts that a process of this machine left which is gone (killed before
    /// it placed them): never a file another process has open or locked, nor one of another
    /// name, of another machine, of a process still running, nor anything but a regular file.
    /// What this user may not remove (a folder with the sticky bit, read-only media) stays.
    static void removeLeftovers(const std::string& folder, const std::function<bool(std::string_view)>& isTarget);

private:
    int m_fd = -1;
    std::string m_name;  // its own name, removed when dropped; "" while it has none or once placed
};

}  // namespace platform
