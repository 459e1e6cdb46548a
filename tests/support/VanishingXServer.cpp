#include "support/VanishingXServer.h"

#include "support/RealDesktop.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace {

constexpr int kFirstDisplay = 300;
constexpr int kLastDisplay = 400;
constexpr std::size_t kSetupHeader = 12;

// The abstract address of display `number`'s socket, and its length.
socklen_t abstractAddress(int number, sockaddr_un& address)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path + 1, path.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
}

bool readExactly(int fd, std::uint8_t* into, std::size_t size)
{
    for (std::size_t got = 0; got < size;) {
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, int(kStepLimit.count())) != 1)
            return false;
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

// A setup that libxcb accepts: one screen, no formats, no vendor, in the client's byte order.
std::vector<std::uint8_t> acceptedSetup(bool bigEndian)
{
    std::vector<std::uint8_t> bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(value >> (8 * (bigEndian ? size - 1 - i : i))));
    };
    constexpr std::uint32_t kMoreWords = 18;  // 32 bytes of the setup and 40 of its screen
    put(1, 1), put(0, 1), put(11, 2), put(0, 2), put(kMoreWords, 2);
    // release, resource-id base and mask, motion buffer, vendor length, request length
    put(0, 4), put(0x00200000, 4), put(0x001fffff, 4), put(0, 4), put(0, 2), put(0xffff, 2);
    // screens, formats, image and bitmap order, scanline unit and pad, keycodes, unused
    put(1, 1), put(0, 1), put(0, 1), put(0, 1), put(32, 1), put(32, 1), put(8, 1), put(255, 1), put(0, 4);
    // the screen: root, colormap, white, black, input masks, size in pixels and mm, installed
    // maps, root visual, backing stores, save-unders, root depth, depths
    put(0x100, 4), put(0x20, 4), put(0xffffff, 4), put(0, 4), put(0, 4), put(640, 2), put(480, 2);
    put(169, 2), put(127, 2), put(1, 2), put(1, 2), put(0x21, 4), put(0, 1), put(0, 1), put(24, 1), put(0, 1);
    return bytes;
}

}  // namespace

VanishingXServer::VanishingXServer()
{
    for (int number = kFirstDisplay; number <= kLastDisplay && m_listener < 0; ++number) {
        std::error_code ec;
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ec))
            continue;  // a real server's
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = abstractAddress(number, address);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 1) == 0) {
            m_listener = fd;
            m_display = ":" + std::to_string(number);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (m_listener >= 0)
        m_thread = std::thread([this] { serveOne(); });
}

VanishingXServer::~VanishingXServer()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void VanishingXServer::serveOne()
{
    pollfd waiting{m_listener, POLLIN, 0};
    const int client = ::poll(&waiting, 1, int(kStepLimit.count())) == 1
                           ? ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)
                           : -1;
    // Gone for every later client.
    ::close(m_listener);
    m_listener = -1;
    if (client < 0)
        return;
    std::uint8_t header[kSetupHeader];
    if (readExactly(client, header, sizeof header)) {
        const bool bigEndian = header[0] == 'B';
        const auto field = [&](int at) {
            const int high = bigEndian ? at : at + 1;
            return std::size_t(header[high] << 8 | header[bigEndian ? at + 1 : at]);
        };
        const auto padded = [](std::size_t n) { return (n + 3) / 4 * 4; };
        std::vector<std::uint8_t> authority(padded(field(6)) + padded(field(8)));
        const std::vector<std::uint8_t> setup = acceptedSetup(bigEndian);
        if (readExactly(client, authority.data(), authority.size()) &&
            ::write(client, setup.data(), setup.size()) == ssize_t(setup.size()))
            m_answered = true;
    }
    // Closed once the client has read the setup and left.
    std::uint8_t rest;
    pollfd end{client, POLLIN, 0};
    if (::poll(&end, 1, int(kStepLimit.count())) == 1)
        (void)::read(client, &rest, 1);
    ::close(client);
}

}  // namespace testing_support
