#pragma once

#include "framework/sql/StatementWait.h"

#include <memory>

namespace mv {

class ProgressWindow;

// "Waiting for the database ..." while a statement is slow to answer (another user
// holds a lock, the server is busy): a modal window that keeps the program painted
// and offers Cancel, which gives the statement up on the server. Being modal, it
// lets no other action start while the statement waits.
class DatabaseWaitWindow : public StatementWaitHandler {
public:
    DatabaseWaitWindow();
    ~DatabaseWaitWindow() override;
    DatabaseWaitWindow(const DatabaseWaitWindow&) = delete;
    DatabaseWaitWindow& operator=(const DatabaseWaitWindow&) = delete;

    bool waiting() override;
    void finished() override;

private:
    std::unique_ptr<ProgressWindow> m_window;
};

// Makes the waiting window the one every statement of the program uses.
void installDatabaseWaitWindow();

} // namespace mv
