#pragma once

#include "framework/sql/SqlCursor.h"
#include "framework/sql/SqlPipeline.h"

#include <functional>
#include <string>
#include <vector>

// Statements of one operation on many rows, sent pipelined a batch at a time: a
// few round trips instead of one per row, in the order they were added. Inside
// a failed transaction nothing more is sent; the first failure stays recorded in
// the session for the operation's check to report.
class StatementBatch {
public:
    // Statements per round trip: the network no longer counts, and a progress
    // window still moves while thousands of rows are changed.
    static constexpr std::size_t Size = 500;

    // Runs after each batch has been sent, with the number of statements sent so far.
    explicit StatementBatch(std::function<void(std::size_t sent)> afterBatch = {});

    void Add(std::string statement);
    template <mv::SqlStatement S> void Add(const S& statement) { Add(statement.text()); }
    // Sends the statements still waiting.
    void Flush();

    // What became of every statement sent, in order; a statement never sent
    // (after a failure) counts as failed with nothing affected.
    const std::vector<mv::SqlStatementOutcome>& Outcomes() const { return outcomes; }

private:
    std::vector<std::string> waiting;
    std::vector<mv::SqlStatementOutcome> outcomes;
    std::function<void(std::size_t)> after_batch;
};
