#pragma once

#include <string>
#include <vector>

struct BenchContext;

// The statements the program sends on its default session while one of these
// lives, so that psql and the floor can be given exactly the same work.
class StatementCapture {
public:
    StatementCapture();
    ~StatementCapture();
    StatementCapture(const StatementCapture&) = delete;
    StatementCapture& operator=(const StatementCapture&) = delete;

    // What was sent, without the program's own BEGIN, COMMIT and ROLLBACK: the
    // replays put the work in a transaction of their own.
    std::vector<std::string> work() const;

private:
    std::vector<std::string> m_log;
};

// psql running the statements from a script, each awaited, in one transaction
// that is committed or rolled back; milliseconds including psql's start.
double PsqlReplay(const BenchContext& context, const std::vector<std::string>& statements, bool commit);
