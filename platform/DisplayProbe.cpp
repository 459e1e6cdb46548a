#include "platform/DisplayProbe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

struct XcbError {
    int code;
    const char* text;
};
// What libxcb's errors mean where the system has no words of its own.
constexpr XcbError kXcbErrors[] = {
    {XCB_CONN_ERROR, "no connection could be made"},
    {XCB_CONN_CLOSED_EXT_NOTSUPPORTED, "the server lacks an extension"},
    {XCB_CONN_CLOSED_MEM_INSUFFICIENT, "not enough memory"},
    {XCB_CONN_CLOSED_REQ_LEN_EXCEED, "a request was too long for the server"},
    {XCB_CONN_CLOSED_PARSE_ERR, "not a display name"},
    {XCB_CONN_CLOSED_INVALID_SCREEN, "the server has no such screen"},
    {XCB_CONN_CLOSED_FDPASSING_FAILED, "descriptors could not be passed"},
};

// libxcb writes an X server's refusal ("Authorization required, ...") to standard error itself:
// while a connection is tried, standard error goes into a file of its own, whose words become
// the reason the program gives. Where no such file can be had, standard error stays as it is.
class ErrorOutputCatch {
public:
    ErrorOutputCatch()
    {
        std::fflush(stderr);
        m_file = ::memfd_create("xcb-refusal", MFD_CLOEXEC);
        if (m_file < 0)
            return;
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_saved >= 0 && ::dup2(m_file, STDERR_FILENO) < 0)
            restore();
    }
    ~ErrorOutputCatch()
    {
        restore();
        if (m_file >= 0)
            ::close(m_file);
    }
    ErrorOutputCatch(const ErrorOutputCatch&) = delete;
    ErrorOutputCatch& operator=(const ErrorOutputCatch&) = delete;

    /// Standard error back; what was written to it meanwhile, on one line.
    std::string end()
    {
        const bool caught = m_saved >= 0;
        restore();
        std::string text;
        char buffer[1024];
        ssize_t got = 0;
        if (caught && ::lseek(m_file, 0, SEEK_SET) == 0)
            while (text.size() < sizeof buffer && (got = ::read(m_file, buffer, sizeof buffer)) > 0)
                text.append(buffer, std::size_t(got));
        std::replace(text.begin(), text.end(), '\n', ' ');
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_file = -1;
    int m_saved = -1;
};

// As the Wayland client library connects: to a socket handed over, else to the named one.
std::string waylandUnreachable(const Display& display)
{
    if (display.socket >= 0)
        return ::fcntl(display.socket, F_GETFD) < 0 ? std::strerror(errno) : "";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (display.name.size() >= sizeof address.sun_path)
        return display.name + ": " + std::strerror(ENAMETOOLONG);
    std::memcpy(address.sun_path, display.name.data(), display.name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::strerror(errno);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(fd);
    return connected ? "" : display.name + ": " + std::strerror(error);
}

}  // namespace

std::string DisplayProbe::unreachable(const Display& display)
{
    if (!display.unnamed.empty())
        return display.unnamed;
    switch (display.kind) {
    case Display::Kind::X: return xUnreachable(display.name);
    case Display::Kind::Wayland: return waylandUnreachable(display);
    case Display::Kind::None: break;
    }
    return {};
}

std::string DisplayProbe::xUnreachable(const std::string& name)
{
    ErrorOutputCatch output;
    errno = 0;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
    const int error = errno;
    const int code = xcb_connection_has_error(connection);
    const std::string refusal = output.end();
    if (code == 0) {
        close();
        m_held = connection;
        return {};
    }
    xcb_disconnect(connection);
    if (!refusal.empty())
        return refusal;
    // The setup's reads leave EAGAIN behind whatever happened: it is no reason.
    if (code == XCB_CONN_ERROR && error != 0 && error != EAGAIN)
        return std::strerror(error);
    for (const XcbError& e : kXcbErrors)
        if (e.code == code)
            return e.text;
    return kXcbErrors[0].text;
}

void DisplayProbe::close()
{
    xcb_disconnect(std::exchange(m_held, nullptr));
}

}  // namespace platform
