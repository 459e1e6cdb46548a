/*
 * Runs test code in a forked child that cannot start a thread or a process, by setting
 * RLIMIT_NPROC to one, and carries what it finds back into the running test. runUnderProcessLimit
 * first drops root to nobody, whom the limit does not bind, then checks that a thread really fails
 * before running the body. checkUnderProcessLimit turns any failure recorded in the child into
 * exit status 1, which the parent then checks. handToLimitedChild changes the owner of files so
 * the child, once nobody, can still use them.
 */
#include "ProcessLimit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

// Ends the child, saying why it cannot run what it was given.
[[noreturn]] void refuse(const char* why)
{
    std::printf("%s\n", why);
    std::fflush(stdout);
    // _exit skips the child's exit handlers and test teardown, which belong to the parent. stdio
    // is flushed first because _exit does not flush it.
    _exit(2);
}

// The failures the running test has met so far.
int failuresSoFar()
{
    // Counts the failed parts of the current test. The forked child starts with the parent's
    // count, which is why callers compare against a count taken before.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

}  // namespace

ChildResult runUnderProcessLimit(const std::function<void()>& body)
{
    return runInChild([&] {
        // Groups and group id are dropped before the user id, since after setuid the child no
        // longer has the right to change them.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            refuse(("the child could not become the user nobody: " + std::string(std::strerror(errno))).c_str());
        const rlimit one{1, 1};
        // The limit counts all of the user's processes and threads, and the child is already one
        // of them, so any new one is refused.
        if (::setrlimit(RLIMIT_NPROC, &one) != 0)
            refuse(("the child could not limit its processes: " + std::string(std::strerror(errno))).c_str());
        try {
            // std::thread throws std::system_error when it cannot start a thread; reaching the
            // next line means the limit does not hold.
            std::thread([] {}).join();
            refuse("the child started a thread under a process limit of one: it would test nothing");
        } catch (const std::system_error&) {
            // As it should: no thread to be had.
        }
        body();
    });
}

void checkUnderProcessLimit(const std::function<void()>& checks)
{
    const int before = failuresSoFar();
    const ChildResult child = runUnderProcessLimit([&] {
        checks();
        // Failures land in the child's copy of the results. Exit status 1 is how the parent learns
        // of them, and the flush makes sure their printed text reaches the parent.
        if (failuresSoFar() > before) {
            std::fflush(stdout);
            _exit(1);
        }
    });
    // Status 2 comes from refuse(), 1 from failed checks, and a kill leaves exited false.
    EXPECT_TRUE(child.exited && child.status == 0)
        << "under a process limit of one, the child "
        << (child.exited ? "ended with status " + std::to_string(child.status) : std::string("was killed"))
        << " saying:\n"
        << child.output;
}

void checkWithAndWithoutThreads(const std::function<void()>& checks)
{
    {
        SCOPED_TRACE("threads to be had");
        checks();
    }
    SCOPED_TRACE("no thread to be had: under a process limit of one");
    checkUnderProcessLimit(checks);
}

bool handToLimitedChild(const std::filesystem::path& path)
{
    // Not root: the child runs as the same user and already owns the files.
    if (::geteuid() != 0)
        return true;
    // lchown changes symlinks themselves, not what they point to.
    if (::lchown(path.c_str(), kNobody, kNobody) != 0)
        return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        return !ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (::lchown(it->path().c_str(), kNobody, kNobody) != 0)
            return false;
    return !ec;
}

}  // namespace testing_support
