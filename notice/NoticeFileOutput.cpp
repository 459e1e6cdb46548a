#include "notice/NoticeFileOutput.h"

#include "platform/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notice {

NoticeFileOutput::~NoticeFileOutput()
{
    abandon();
}

bool NoticeFileOutput::open(const std::string& path, std::string& error)
{
    abandon();
    m_path = path;
    // The stream has a descriptor of its own: the draft's stays open after the stream is closed,
    // until the draft is in place.
    const int written = m_draft.make(path, 0644) ? ::fcntl(m_draft.fd(), F_DUPFD_CLOEXEC, 0) : -1;
    if (written >= 0)
        ::fchmod(written, 0644);  // as an ordinary file, whatever the umask made of it
    if (written < 0 || !(m_file = fdopen(written, "wb"))) {
        error = "Cannot write " + path + ": " + std::strerror(errno);
        if (written >= 0)
            ::close(written);
        m_draft.drop();
        return false;
    }
    // Written in large pieces: a large export then costs few calls to the system.
    m_buffer.resize(std::size_t(1) << 20);
    std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    m_replaced = 0;
    m_writeError = 0;
    return true;
}

void NoticeFileOutput::writeLine(const std::string& text)
{
    if (!m_file)
        return;
    std::size_t replaced = 0;
    const std::string bytes = platform::utf8ToCp1252(text, &replaced);
    m_replaced += replaced;
    if ((std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() ||
         std::fwrite("\r\n", 1, 2, m_file) != 2) &&
        m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;  // its own reason, whatever later calls leave in errno
}

bool NoticeFileOutput::commit(std::string& error, bool replace, bool* taken)
{
    if (taken)
        *taken = false;
    if (!m_file && m_draft.fd() < 0) {
        error = "Nothing to write";
        return false;
    }
    if (m_file) {
        int failure = m_writeError;
        if (failure == 0 && (std::fflush(m_file) != 0 || ::fsync(fileno(m_file)) != 0))
            failure = errno;
        if (std::fclose(m_file) != 0 && failure == 0)
            failure = errno;
        m_file = nullptr;
        if (failure != 0) {
            error = "Cannot write " + m_path + ": " + std::strerror(failure);
            abandon();
            return false;
        }
    }
    if (!m_draft.place(m_path, replace)) {
        const int err = errno;
        error = "Cannot write " + m_path + ": " + std::strerror(err);
        if (err == EEXIST && taken) {
            *taken = true;  // the written file stays, for another name
            return false;
        }
        abandon();
        return false;
    }
    m_draft.drop();
    return true;
}

void NoticeFileOutput::abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_draft.drop();
}

}  // namespace notice
