// The test programs' own watchdog (tests/support), tested in the smallest program.
#include "support/CaseWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A death test runs in a fresh copy of the program: the watchdog's thread does not
// survive a fork.
class CaseWatchdogTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    static const ::testing::TestInfo& thisCase()
    {
        return *::testing::UnitTest::GetInstance()->current_test_info();
    }
};

TEST_F(CaseWatchdogTest, ACaseOverTheLimitIsNamedAndStopsTheProgram)
{
    // A 50 ms limit against a 10 s sleep: the watchdog must end the child and name the case and
    // the limit in milliseconds.
    EXPECT_DEATH(
        {
            CaseWatchdog watchdog(50ms);
            watchdog.OnTestStart(thisCase());
            std::this_thread::sleep_for(10s);
        },
        "CaseWatchdog: CaseWatchdogTest.ACaseOverTheLimitIsNamedAndStopsTheProgram ran longer than 50 ms");
}

TEST_F(CaseWatchdogTest, TheCasesThatFailedBeforeAreNamedToo)
{
    // ADD_FAILURE marks this case failed and OnTestEnd records it, so when the next start runs
    // over the limit, the message lists this case among earlier failures.
    EXPECT_DEATH(
        {
            CaseWatchdog watchdog(50ms);
            ADD_FAILURE() << "an earlier failure";
            watchdog.OnTestEnd(thisCase());
            watchdog.OnTestStart(thisCase());
            std::this_thread::sleep_for(10s);
        },
        "the cases that failed before it:\n  CaseWatchdogTest.TheCasesThatFailedBeforeAreNamedToo\n");
}

TEST_F(CaseWatchdogTest, ASuiteSetUpOverTheLimitIsNamed)
{
    // A suite start with no case start times the suite set-up.
    EXPECT_DEATH(
        {
            CaseWatchdog watchdog(50ms);
            watchdog.OnTestSuiteStart(*::testing::UnitTest::GetInstance()->current_test_suite());
            std::this_thread::sleep_for(10s);
        },
        "the set-up of test suite CaseWatchdogTest ran longer than 50 ms");
}

TEST_F(CaseWatchdogTest, ACaseThatEndsInTimeAndTheTimeAfterTheSuiteAreNotTimed)
{
    // Each start is matched by its end; the 200 ms sleep after the suite end, four times the
    // limit, must not end the program.
    CaseWatchdog watchdog(50ms);
    watchdog.OnTestSuiteStart(*::testing::UnitTest::GetInstance()->current_test_suite());
    watchdog.OnTestStart(thisCase());
    watchdog.OnTestEnd(thisCase());
    watchdog.OnTestSuiteEnd(*::testing::UnitTest::GetInstance()->current_test_suite());
    std::this_thread::sleep_for(200ms);
}

} // namespace
