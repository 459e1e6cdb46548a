#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace notice {

// An electronic notice file being written: Windows-1252 text with CR LF line ends. The text
// goes to a temporary file beside the target ("<target>.partXXXXXX"), which replaces the target
// only on commit, so an export that stops half-way leaves any earlier file as it was. The writer
// holds a lock on the temporary file while it exists, so that one a killed writer left is told
// from one being written (removeLeftovers).
class NoticeFileOutput {
public:
    NoticeFileOutput() = default;
    ~NoticeFileOutput();
    NoticeFileOutput(const NoticeFileOutput&) = delete;
    NoticeFileOutput& operator=(const NoticeFileOutput&) = delete;

    /// Starts writing `path`; false with a message when the folder cannot take the file.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    /// Writes the text and a CR LF. Characters outside Windows-1252 become "?".
    void writeLine(const std::string& text);
    /// Puts the complete file in place; false with a message when it cannot. Without
    /// `replace`, a file that stands at the path by then is kept and the commit fails with
    /// `taken` set, so that another name can be tried with `retarget`.
    [[nodiscard]] bool commit(std::string& error, bool replace = true, bool* taken = nullptr);
    const std::string& path() const { return m_path; }
    /// The path the file will be put at.
    void retarget(const std::string& path) { m_path = path; }
    /// Drops what was written; the target stays as it was.
    void abandon();

    /// Characters written as "?" so far.
    std::size_t replaced() const { return m_replaced; }

    /// Removes the temporary files in `folder` (the current one when empty) that writers killed
    /// before their commit left of the targets whose file names `isTarget` accepts. A file that
    /// its writer still holds, or that cannot be locked, stays, as does anything that is not a
    /// regular file.
    static void removeLeftovers(const std::string& folder, const std::function<bool(std::string_view)>& isTarget);

private:
    std::FILE* m_file = nullptr;
    int m_held = -1;             // the temporary file, locked while it exists
    std::vector<char> m_buffer;  // the file's, larger than the standard one
    std::string m_path;
    std::string m_temp;
    std::size_t m_replaced = 0;
    bool m_failed = false;
};

}  // namespace notice
