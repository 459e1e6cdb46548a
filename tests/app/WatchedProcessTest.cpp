#include "platform/qt/WatchedProcess.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <memory>

TEST(WatchedProcess, AViewerThatFailsOrCannotStartIsToldLater)
{
    // xdg-open without a way to open the file ends with status 3.
    struct Row { QString program; QStringList arguments; bool fails; };
    const Row rows[] = {
        {"/bin/sh", {"-c", "exit 3"}, true},
        {"/bin/sh", {"-c", "kill -9 $$"}, true},
        {"/nonexistent/xdg-open", {}, true},
        {"/bin/sh", {"-c", "exit 0"}, false},
    };
    for (const Row& r : rows) {
        QObject owner;
        bool failed = false;
        platform::startWatched(r.program, r.arguments, owner, [&failed] { failed = true; });
        EXPECT_FALSE(failed) << "nothing is waited for";
        // A clean exit is only seen by the absence of a call.
        EXPECT_EQ(QTest::qWaitFor([&] { return failed; }, r.fails ? 10000 : 500), r.fails)
            << r.program.toStdString() << " " << r.arguments.join(' ').toStdString();
    }
}

// A failure that comes once the owner is gone is told to nobody: what the call would reach may
// be gone too.
TEST(WatchedProcess, AFailureAfterItsOwnerIsGoneIsToldToNobody)
{
    const testing_support::TempDir dir;
    const std::string pidFile = (dir.path() / "pid").string();
    auto owner = std::make_unique<QObject>();
    auto told = std::make_shared<bool>(false);
    platform::startWatched("/bin/sh", {"-c", QString::fromStdString("echo $$ > " + pidFile + "; exit 3")}, *owner,
                           [told] { *told = true; });
    owner.reset();
    // The process ends; the event loop reaps it and hands on its end, which reaches nobody.
    pid_t pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (std::ifstream(pidFile) >> pid) && pid > 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, 10000)) << "never reaped";
    QCoreApplication::processEvents();
    EXPECT_FALSE(*told);
}
