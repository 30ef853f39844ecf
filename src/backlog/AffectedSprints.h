#pragma once

#include "framework/core/Value.h"

#include <vector>

// The sprints an operation on stories has touched, each once, in the order they
// were first met. A story's points count toward its sprint's estimated velocity,
// so every sprint a story joins or leaves is recomputed before the commit.
class AffectedSprints {
public:
    // A sprint already in the set is not added again; Null (no sprint) is kept
    // like any id but never recomputed.
    void Add(const mv::Value& sprintId);
    const std::vector<mv::Value>& Ids() const { return ids; }

    // RecalcSprintVelocity of each sprint in order; false at the first failure,
    // which has been reported and has rolled the transaction back.
    bool Recalc() const;

private:
    std::vector<mv::Value> ids;
};
