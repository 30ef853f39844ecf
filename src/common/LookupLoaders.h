#pragma once

#include "framework/core/Value.h"

namespace mv {
class DropList;
}
class MapConvert;

// Each loader runs one select on the default session, empties its target and adds
// every row as (column 1 shown for key column 0) in the order the rows arrive.
// A failing select is not reported: the target is just left empty.

// Fills the product selector with every product, in the order the server returns them.
// A failing select leaves it empty and gives false.
bool LoadProductList(mv::DropList& list);

// LOGIN_ID -> LOGIN_REALNAME of every login.
void LoadLoginMap(MapConvert& map);

// Every login by LOGIN_REALNAME, then one entry with Null key and label, so that
// "nobody" can be chosen; a failing select leaves that entry alone.
void LoadLoginList(mv::DropList& list);

// SPRINT_ID -> SPRINT_NAME of the product's sprints.
void LoadSprintMap(MapConvert& map, const mv::Value& productId);

// MILESTONE_ID -> MILESTONE_NAME of the product's milestones.
void LoadMilestoneMap(MapConvert& map, const mv::Value& productId);

// The states 0, 1 and 2 shown through the shared ConvertWorkItemState.
void InitWorkItemStateList(mv::DropList& list);
