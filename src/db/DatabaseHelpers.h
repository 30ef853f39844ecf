#pragma once

#include "framework/core/Value.h"
#include "framework/sql/SqlId.h"
#include "framework/sql/SqlSelect.h"

#include <string>

namespace mv {
class SqlPipeline;
}

// Small database operations the screens share. Each runs on its own cursor of
// the default session and inside whatever transaction the caller has open.

// Rewrites the STORYTAG rows of a story from its comma-separated tag-id list.
// Errors stay in the session for the caller's commit to find.
void SetStoryTags(const mv::Value& storyId, const std::string& tagIds);
// The statements of SetStoryTags, added to a pipeline that sends them with others.
void AddStoryTagStatements(mv::SqlPipeline& statements, const mv::Value& storyId, const std::string& tagIds);

// The first column of the first row, as the database typed it. Null for no row,
// a NULL value or a failed select; a failure stays recorded in the session. The
// session's error is cleared first, except inside a transaction that has already
// failed: then the failure that broke it stays the one recorded.
mv::Value SelectSingleValue(const mv::SqlSelect& select);

// The database server's current date, or Null.
mv::Value DbCurrentDate();

// The id the last insert of this session drew from the serial column, or Null.
// Leaves the session's error state as it found it unless the read itself fails.
mv::Value LastInsertId(mv::SqlId table, mv::SqlId column);
// The select LastInsertId sends, for a pipeline that reads the id with other answers;
// empty when the names could not form the sequence's name.
std::string LastInsertIdSelect(mv::SqlId table, mv::SqlId column);

// Stores the sum of a story's task estimates in the story (NULL without tasks).
// False when a statement failed: that was reported and the caller's
// transaction rolled back.
bool RecalcStoryTaskHours(const mv::Value& storyId);

// Stores the sum of a sprint's story points as its estimated velocity, while the
// sprint is in planning. False as for RecalcStoryTaskHours.
bool RecalcSprintVelocity(const mv::Value& sprintId);
