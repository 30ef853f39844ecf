/*
 * Gathers the sprints touched by a change, each id once, and recalculates their velocity.
 */
#include "backlog/AffectedSprints.h"

#include "db/DatabaseHelpers.h"

#include <algorithm>

void AffectedSprints::Add(const mv::Value& sprintId)
{
    const bool known = std::any_of(ids.begin(), ids.end(), [&](const mv::Value& id) {
        // A Null id matches only Null, so it is kept just once, like any other id.
        return id.isNull() ? sprintId.isNull() : !sprintId.isNull() && id == sprintId;
    });
    if (!known)
        ids.push_back(sprintId);
}

bool AffectedSprints::Recalc() const
{
    // all_of stops at the first failed recalculation, so the sprints after it are skipped and the
    // result is false.
    return std::all_of(ids.begin(), ids.end(), [](const mv::Value& id) { return RecalcSprintVelocity(id); });
}
