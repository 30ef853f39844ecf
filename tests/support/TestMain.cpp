#include "support/CaseIsolation.h"
#include "support/CaseWatchdog.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

// One QApplication for every test program, on the offscreen platform unless told otherwise.
// Each case must leave the program as it found it for the cases after it. No case needs
// more than seconds: one that waits on a window nobody answers is stopped after a minute,
// by name, rather than holding its shard.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    CaseWatchdog watchdog(std::chrono::minutes(1));
    listeners.Append(&watchdog);
    listeners.Append(new CaseIsolation);
    const int result = RUN_ALL_TESTS();
    listeners.Release(&watchdog);
    return result;
}
