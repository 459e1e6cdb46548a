#include "support/DecimalMark.h"
#include "support/TestRun.h"

#ifdef OSTREL_TEST_EVENT_LOOP
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

#include <clocale>

// Takes the locale of the environment, as the program does, so that a run under a comma
// locale shows any number conversion that depends on it. The program's tests have an event loop
// (OSTREL_TEST_EVENT_LOOP) for what its prompter tells later; the library's need no Qt.
int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
#ifdef OSTREL_TEST_EVENT_LOOP
    QCoreApplication application(argc, argv);
#endif
    if (!testing_support::decimalMarkAsAsked())
        return 2;
    testing::InitGoogleTest(&argc, argv);
    return testing_support::runAllTests();
}
