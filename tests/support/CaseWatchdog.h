#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Stops the test program when a case, or a suite's set-up or tear-down, runs longer than
// the limit: it names what was running, and the cases that failed before it, and aborts.
// A shard of many cases would otherwise hang until ctest's timeout and only say that the
// shard did; gtest's list of failed cases at the end never comes when the program aborts.
class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit CaseWatchdog(std::chrono::milliseconds limit);
    ~CaseWatchdog() override;
    CaseWatchdog(const CaseWatchdog&) = delete;
    CaseWatchdog& operator=(const CaseWatchdog&) = delete;

    void OnTestSuiteStart(const ::testing::TestSuite& suite) override;
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;

private:
    void arm(std::string running);
    void disarm();
    void watch();
    [[noreturn]] void bite(const std::string& running) const;

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_running; // empty while nothing is timed
    std::string m_failed; // the cases that failed so far, one a line
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stopping = false;
    std::thread m_thread;
};
