/*
 * Times each test case, and each suite's set-up and tear-down, on a thread of its own, and aborts
 * with a report on stderr when one outlasts the limit. The gtest callbacks run on the test thread
 * and only store a label with a fresh deadline. watch sleeps until that deadline or until
 * something changes. m_mutex guards the label, the deadline, the failed list and the stop flag
 * that both threads share.
 */
#include "support/CaseWatchdog.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string fullName(const ::testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "." + test.name();
}

// The program may be stuck anywhere, even inside a write to stdout: its buffered output
// is flushed only when the lock is free, and the verdict goes out unbuffered.
void flushStdout()
{
    // Tries the lock instead of waiting for it: if the stuck thread holds stdout, waiting would
    // hang the watchdog as well.
    if (ftrylockfile(stdout) != 0)
        return;
    fflush_unlocked(stdout);
    funlockfile(stdout);
}

} // namespace

CaseWatchdog::CaseWatchdog(std::chrono::milliseconds limit)
    : m_limit(limit)
    , m_thread([this] { watch(); })
{
}

CaseWatchdog::~CaseWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so watch cannot test the flag and then miss this notification before
        // it starts to wait.
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void CaseWatchdog::OnTestSuiteStart(const ::testing::TestSuite& suite)
{
    arm("the set-up of test suite " + std::string(suite.name()));
}

void CaseWatchdog::OnTestStart(const ::testing::TestInfo& test)
{
    arm(fullName(test));
}

void CaseWatchdog::OnTestEnd(const ::testing::TestInfo& test)
{
    if (test.result()->Failed()) {
        const std::lock_guard lock(m_mutex);
        m_failed += "  " + fullName(test) + "\n";
    }
    arm("the tear-down of test suite " + std::string(test.test_suite_name()));
}

void CaseWatchdog::OnTestSuiteEnd(const ::testing::TestSuite&)
{
    disarm();
}

void CaseWatchdog::arm(std::string running)
{
    {
        const std::lock_guard lock(m_mutex);
        m_running = std::move(running);
        m_deadline = std::chrono::steady_clock::now() + m_limit;
    }
    m_changed.notify_one();
}

void CaseWatchdog::disarm()
{
    arm({});
}

void CaseWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_running.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // The deadline is tested again after waking, because a re-arm or a spurious wake-up also
        // returns here.
        m_changed.wait_until(lock, m_deadline);
        if (!m_stopping && !m_running.empty() && std::chrono::steady_clock::now() >= m_deadline)
            bite(m_running);
    }
}

void CaseWatchdog::bite(const std::string& running) const
{
    flushStdout();
    std::string verdict = "\nCaseWatchdog: " + running + " ran longer than " + std::to_string(m_limit.count())
        + " ms; the test program stops here.\n";
    if (!m_failed.empty())
        verdict += "CaseWatchdog: the cases that failed before it:\n" + m_failed;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, verdict.data(), verdict.size());
    std::abort();
}
