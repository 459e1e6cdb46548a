#include "notice/NoticeTextFile.h"

#include "platform/AsciiCase.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace notice {
namespace {

// Reads from the descriptor's offset, or from `at` without moving it; again when a signal broke
// in. -1 with errno as that read left it.
ssize_t readSome(int fd, char* into, std::size_t bytes, off_t at = -1)
{
    for (;;) {
        const ssize_t got = at < 0 ? ::read(fd, into, bytes) : ::pread(fd, into, bytes, at);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

}  // namespace

bool NoticeTextFile::open(const std::string& path, std::string& error)
{
    close();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "Cannot open " + path + ": it is a folder";
        return false;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        error = "Cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    m_buffer.resize(kPieceBytes);
    const bool exported = platform::equalsNoCase(std::filesystem::path(path).extension().string(), kExportExtension);
    start(exported ? Coding::Cp1252 : Coding::Undecided);
    if (m_failed) {
        error = "Cannot read " + path + ": " + m_readError;
        close();
        return false;
    }
    return true;
}

void NoticeTextFile::openBytes(std::string_view bytes)
{
    close();
    m_buffer.assign(bytes.begin(), bytes.end());
    m_end = bytes.size();
    start(Coding::Undecided);
}

// `unmarked`: the coding of a file without a byte-order mark; with one, its bytes decide.
void NoticeTextFile::start(Coding unmarked)
{
    m_open = true;
    while (m_end < 3 && fill()) {
    }
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(m_buffer.data(), m_end).starts_with(kBom))
        m_pos = kBom.size();
    else
        m_coding = unmarked;
    if (m_pos == m_end)
        fill();
}

void NoticeTextFile::close()
{
    closeFile();
    m_read = 0;
    m_failsAt = std::numeric_limits<std::uint64_t>::max();
    m_failure = 0;
    m_buffer = {};
    m_pos = m_end = 0;
    m_coding = Coding::Undecided;
    m_open = m_exhausted = m_failed = false;
    m_readError.clear();
}

void NoticeTextFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Gives up reading the file, `error` being the errno of the read that failed.
void NoticeTextFile::fail(int error)
{
    m_failed = true;
    m_readError = std::strerror(error);
    closeFile();
}

// Keeps the unread bytes at the front and reads the next piece behind them; false when
// nothing more came.
bool NoticeTextFile::fill()
{
    if (m_fd < 0)
        return false;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    if (m_buffer.size() - m_end < kPieceBytes / 2)  // a line longer than the room left
        m_buffer.resize(m_buffer.size() + kPieceBytes);
    if (m_read == m_failsAt) {
        fail(m_failure);
        return false;
    }
    const ssize_t got = readSome(m_fd, m_buffer.data() + m_end,
                                 std::size_t(std::min<std::uint64_t>(m_buffer.size() - m_end, m_failsAt - m_read)));
    if (got < 0) {
        fail(errno);
        return false;
    }
    if (got == 0) {
        closeFile();
        return false;
    }
    m_end += std::size_t(got);
    m_read += std::uint64_t(got);
    return true;
}

// Whether the bytes from `from` to the end of the file are valid UTF-8. The file is read on
// from where the buffer ends, without moving the file's offset; a file that cannot be read at
// an offset (a pipe) is told by the buffer alone.
bool NoticeTextFile::restIsUtf8(std::size_t from)
{
    std::string piece(m_buffer.data() + from, m_end - from);
    std::size_t cut = 0;
    if (!platform::isValidUtf8Piece(piece, cut))
        return false;
    if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_CUR) < 0)
        return cut == 0;
    std::vector<char> more(kPieceBytes);
    for (std::uint64_t at = m_read;;) {
        piece.erase(0, piece.size() - cut);
        const ssize_t got = readSome(m_fd, more.data(), more.size(), off_t(at));
        if (got < 0) {
            // The reading will end here. The bytes before tell the coding; a character the
            // failure cut short is no sign against UTF-8.
            m_failsAt = at;
            m_failure = errno;
            return true;
        }
        if (got == 0)
            return cut == 0;
        at += std::uint64_t(got);
        piece.append(more.data(), std::size_t(got));
        if (!platform::isValidUtf8Piece(piece, cut))
            return false;
    }
}

std::string NoticeTextFile::readTxtLine()
{
    std::string line;
    readTxtLine(line);
    return line;
}

void NoticeTextFile::readTxtLine(std::string& line)
{
    line.clear();
    if (atEnd()) {
        m_exhausted = true;
        return;
    }
    std::size_t length = 0;  // from m_pos, which a fill moves; a long line is scanned once
    for (;;) {
        const char* const bytes = m_buffer.data();
        std::size_t stop = m_pos + length;
        while (stop < m_end && bytes[stop] != '\n' && bytes[stop] != '\r')
            ++stop;
        length = stop - m_pos;
        // The line must end inside the buffer, and a CR must show whether an LF follows it.
        if ((stop < m_end && (bytes[stop] == '\n' || stop + 1 < m_end)) || !fill())
            break;
    }
    const char* const bytes = m_buffer.data();
    const std::size_t stop = m_pos + length;
    std::size_t first = m_pos;
    std::size_t last = stop;
    while (first < last && bytes[first] == ' ')
        ++first;
    while (last > first && bytes[last - 1] == ' ')
        --last;
    const std::string_view text(bytes + first, last - first);
    // Only a line with bytes above 127 needs decoding; the first such line tells whether the
    // file is UTF-8, as every byte before it is ASCII.
    if (!platform::hasHighBytes(text)) {
        line.assign(text);
    } else {
        if (m_coding == Coding::Undecided)
            m_coding = restIsUtf8(m_pos) ? Coding::Utf8 : Coding::Cp1252;
        if (m_coding == Coding::Utf8)
            line.assign(text);
        else
            line = platform::cp1252ToUtf8(text);
    }
    m_pos = stop;
    if (m_pos < m_end)
        m_pos += bytes[m_pos] == '\r' && m_pos + 1 < m_end && bytes[m_pos + 1] == '\n' ? 2 : 1;
    if (m_pos == m_end)
        fill();
}

}  // namespace notice
