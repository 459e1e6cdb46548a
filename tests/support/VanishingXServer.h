#pragma once

#include <atomic>
#include <string>
#include <thread>

// An X server that answers one client and is gone before the next: what a display that went
// away just after a program's first look at it shows the program's next connection.
namespace testing_support {

class VanishingXServer {
public:
    /// Listens on a free display, on the abstract socket libxcb tries first.
    VanishingXServer();
    ~VanishingXServer();
    VanishingXServer(const VanishingXServer&) = delete;
    VanishingXServer& operator=(const VanishingXServer&) = delete;

    /// ":N", or "" when no display could be had.
    const std::string& display() const { return m_display; }
    /// Whether a client was accepted and its setup answered.
    bool answered() const { return m_answered; }

private:
    void serveOne();

    int m_listener = -1;
    std::string m_display;
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

}  // namespace testing_support
