#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace testing_support {

struct ChildResult {
    std::string output;   // everything the child wrote to standard output
    bool exited = false;  // ended by exit rather than a signal
    int status = -1;      // its exit status
    int signal = 0;       // the signal that ended it, 0 when it exited
};

/// Runs `body` in a child process whose standard input holds `input` (then its end) and whose
/// standard output is captured; a body that returns ends the child with status 0, one that throws
/// with status 1 after printing what it threw.
ChildResult runInChild(const std::function<void()>& body, const std::string& input = {});

// A child process running `body`, which stops at a point of its own (stopHere) until the test lets
// it go on or kills it. A body that returns ends the child with status 0, one that throws with 1.
class StoppingChild {
public:
    explicit StoppingChild(const std::function<void(StoppingChild&)>& body);
    /// Kills a child still running.
    ~StoppingChild();
    StoppingChild(const StoppingChild&) = delete;
    StoppingChild& operator=(const StoppingChild&) = delete;

    /// In the child: tells the test it has stopped and waits until it is let go on.
    void stopHere();
    /// Waits until the child has stopped; false when it ended first.
    [[nodiscard]] bool stopped();
    /// Waits until the child has stopped itself with SIGSTOP (support/CallStop); false when it
    /// ended first.
    [[nodiscard]] bool stoppedItself();
    /// Lets the stopped child go on, however it stopped, and waits for its end; whether it exited
    /// with status 0.
    [[nodiscard]] bool goOn();
    /// Kills the child (SIGKILL) and waits for its end; whether the signal ended it.
    [[nodiscard]] bool kill();

private:
    [[nodiscard]] int reap();

    pid_t m_pid = -1;
    int m_stopped = -1;  // the test's end of the pipe that says the child stopped
    int m_goOn = -1;     // the test's end of the pipe that lets it go on
    int m_childStopped = -1, m_childGoOn = -1;  // the child's ends
};

/// Makes every later flock call of this process fail with ENOLCK, as on a file system that keeps
/// no locks; false when it cannot.
bool refuseLocks();

}  // namespace testing_support
