/*
 * Queues statements and sends them once Size are waiting or on Flush, each send through one
 * SqlPipeline, appending outcomes in the order of the Add calls.
 */
#include "db/StatementBatch.h"

StatementBatch::StatementBatch(std::function<void(std::size_t sent)> afterBatch)
    : after_batch(std::move(afterBatch))
{
}

void StatementBatch::Add(std::string statement)
{
    waiting.push_back(std::move(statement));
    if (waiting.size() >= Size)
        Flush();
}

void StatementBatch::Flush()
{
    if (waiting.empty())
        return;
    if (mv::Session::defaultSession().wasError()) {
        // After a session error nothing is sent; one value-initialized outcome per skipped
        // statement keeps Outcomes aligned with the statements added.
        outcomes.resize(outcomes.size() + waiting.size());
    } else {
        mv::SqlPipeline pipeline;
        for (std::string& statement : waiting)
            pipeline.add(std::move(statement));
        pipeline.run();
        outcomes.insert(outcomes.end(), pipeline.outcomes().begin(), pipeline.outcomes().end());
    }
    waiting.clear();
    if (after_batch)
        after_batch(outcomes.size());
}
