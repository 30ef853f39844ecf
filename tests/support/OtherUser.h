#pragma once

#include "framework/sql/Session.h"

#include <gtest/gtest.h>

#include <string>

// A second user of the same database, on a session of its own: holds locks the
// program's statements must wait for, and ends other users' sessions.
class OtherUser {
public:
    explicit OtherUser(const std::string& connectString)
    {
        EXPECT_TRUE(m_session.open(connectString)) << m_session.lastError();
    }

    // Opens a transaction and takes the lock the statement takes, until release.
    void hold(const std::string& lockStatement)
    {
        ASSERT_TRUE(m_session.begin()) << m_session.lastError();
        ASSERT_TRUE(m_session.run(lockStatement)) << m_session.lastError();
    }
    void release() { m_session.rollback(); }
    // Ends the transaction hold opened, keeping what it wrote.
    void commit() { EXPECT_TRUE(m_session.commit()) << m_session.lastError(); }
    void exec(const std::string& statement)
    {
        ASSERT_TRUE(m_session.run(statement)) << m_session.lastError();
    }
    void terminate(const std::string& backendPid) { exec("select pg_terminate_backend(" + backendPid + ")"); }

private:
    mv::Session m_session;
};
