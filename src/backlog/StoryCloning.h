#pragma once

#include "db/SchemaRecords.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlInsert.h"
#include "framework/sql/SqlSelect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Clones stories with their tasks and tags inside the caller's transaction with
// the statements, codes, ids and reports of cloning them one after another, but a
// group of stories at a time in four round trips instead of six per story:
//   1. every source story and its tasks are read (the inserts below touch neither);
//   2. the highest code of each product not met before is read;
//   3. per story the highest code is read again, the story inserted and its id read:
//      the codes are counted on from step 2, as each clone raises its product's
//      highest code by one, and the answers are checked against that count;
//   4. the clones' tag rows and task copies are written.
// Each failure is reported with the text the one-by-one clone reports it with.
class StoryCloning {
public:
    enum class Result {
        Cloned,
        // Reported and rolled back.
        Failed,
        // Another user's story raised a product's highest code while the clones were
        // counted on: nothing was reported; the caller rolls back and clones one by one.
        CodesMoved,
    };

    // Stories per group: a progress window still moves while thousands are cloned.
    static constexpr std::size_t GroupSize = 200;

    // afterStory runs once per cloned story.
    explicit StoryCloning(std::function<void()> afterStory);

    Result Run(const std::vector<mv::Value>& sourceIds);
    // The STORY_ID of the last clone made.
    const mv::Value& LastId() const { return last_id; }

    // The pieces of a clone that cloning one story at a time uses as well.
    // "Clone of <name>", cut to the column's 200 characters; a clone of a clone keeps
    // its one prefix.
    static std::string CloneName(const std::string& name);
    static mv::SqlSelect HighestCodeSelect(int productId);
    // The code that follows a product's highest one (Null when it has none), counted
    // in 64 bits: past the column's range an int would wrap into the Null, and a clone
    // without a code slips through the unique constraint.
    static std::int64_t NextCode(const mv::Value& highestCode);
    // False, after rolling the transaction back and telling the user, when the code is
    // larger than the column can hold.
    static bool CodeFits(std::int64_t code);
    static mv::SqlSelect TasksSelect(S_TASK& task, const mv::Value& sourceId);
    static mv::SqlInsert TaskCopyInsert(const S_TASK& task, const mv::Value& newId);

private:
    struct Clone {
        mv::Value source_id;
        S_STORY story;
        TaskRecordList tasks;
        mv::Value new_id;
        // Whether the product's highest code was read in step 2 for this clone.
        bool code_read_first = false;
    };

    Result CloneGroup(std::vector<Clone>& group, bool endsSelection);
    bool ReadSources(std::vector<Clone>& group);
    bool ReadFirstCodes(std::vector<Clone>& group);
    Result InsertStories(std::vector<Clone>& group);
    bool WriteTagsAndTasks(const std::vector<Clone>& group, bool endsSelection);

    std::function<void()> after_story;
    // Per STORY_PRODUCT_ID (NullInt for none) the code its next clone gets.
    std::map<int, std::int64_t> next_code;
    mv::Value last_id;
};
