/*
 * Runs test code in forked child processes: runInChild feeds a child's standard input and collects
 * its standard output until it ends, and StoppingChild lets a test hold a child at a point of its
 * own and then let it go on or kill it. StoppingChild links the two processes by two close-on-exec
 * pipes: the child writes one byte on one and blocks reading the other, while the test waits for
 * that byte or for a SIGSTOP before calling goOn or kill. Both of those reap the child through
 * reap, which clears m_pid so the destructor kills nothing more.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ChildResult runInChild(const std::function<void()>& body, const std::string& input)
{
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        return {};
    // Flushed before fork so text still buffered in the parent is not written a second time by the
    // child.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        close(out[0]);
        close(out[1]);
        close(in[0]);
        close(in[1]);
        // The child never returns into the test program, which would go on running its tests.
        try {
            body();
        } catch (const std::exception& e) {
            std::printf("\nthe child ended on an exception: %s", e.what());
            std::fflush(stdout);
            _exit(1);
        } catch (...) {
            _exit(1);
        }
        std::fflush(stdout);
        _exit(0);
    }
    close(out[1]);
    close(in[0]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        perror("write");
    // Closing the test's write end gives the child end-of-file once it has read all of `input`.
    close(in[1]);
    ChildResult result;
    char buf[4096];
    // Reads until end-of-file, which comes only once the child has ended and closed its copy of
    // out[1].
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        result.output.append(buf, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    // A child that exited leaves signal 0, and one ended by a signal leaves status -1.
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

StoppingChild::StoppingChild(const std::function<void(StoppingChild&)>& body)
{
    int stopped[2], goOn[2];
    if (pipe2(stopped, O_CLOEXEC) != 0)
        return;
    if (pipe2(goOn, O_CLOEXEC) != 0) {
        close(stopped[0]);
        close(stopped[1]);
        return;
    }
    std::fflush(stdout);
    m_pid = fork();
    if (m_pid == 0) {
        close(stopped[0]);
        close(goOn[1]);
        m_childStopped = stopped[1];
        m_childGoOn = goOn[0];
        // The child never returns into the test program, which would go on running its tests.
        try {
            body(*this);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    close(stopped[1]);
    close(goOn[0]);
    m_stopped = stopped[0];
    m_goOn = goOn[1];
    // On a failed fork the test's ends are closed and m_pid stays negative, so the destructor,
    // goOn and kill do nothing.
    if (m_pid < 0) {
        close(m_stopped);
        close(m_goOn);
        m_stopped = m_goOn = -1;
    }
}

StoppingChild::~StoppingChild()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        (void)reap();
    }
    if (m_stopped >= 0)
        close(m_stopped);
    if (m_goOn >= 0)
        close(m_goOn);
}

void StoppingChild::stopHere()
{
    char c = 's';
    if (write(m_childStopped, &c, 1) != 1)
        return;
    // Returns on the go-on byte, or on end-of-file once the test's end is closed.
    while (read(m_childGoOn, &c, 1) < 0 && errno == EINTR) {
    }
}

bool StoppingChild::stopped()
{
    char c = 0;
    ssize_t n;
    while ((n = read(m_stopped, &c, 1)) < 0 && errno == EINTR) {
    }
    // A result of 0 is end-of-file: the child ended without stopping, and with it the last writer
    // of the pipe.
    return n == 1;
}

bool StoppingChild::stoppedItself()
{
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(m_pid, &status, WUNTRACED)) < 0 && errno == EINTR) {
    }
    if (waited == m_pid && WIFSTOPPED(status))
        return true;
    // Any other result means the child is gone or was reaped, so its pid is forgotten and never
    // signalled again.
    m_pid = -1;
    return false;
}

bool StoppingChild::goOn()
{
    const char c = 'g';
    // Told before it is woken, while it cannot yet end and close its end of the pipe.
    if (m_pid <= 0 || write(m_goOn, &c, 1) != 1 || ::kill(m_pid, SIGCONT) != 0)
        return false;
    const int status = reap();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StoppingChild::kill()
{
    if (m_pid <= 0 || ::kill(m_pid, SIGKILL) != 0)
        return false;
    const int status = reap();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int StoppingChild::reap()
{
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return status;
}

bool refuseLocks()
{
    // Loads the system call number; for flock the jump falls through to the ENOLCK return, and any
    // other call skips one instruction to ALLOW.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // PR_SET_NO_NEW_PRIVS has to be set before an unprivileged process may install the filter,
    // which every later child inherits.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace testing_support
