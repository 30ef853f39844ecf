/*
 * Implements the grouped cloning: Run cuts the ids into groups and CloneGroup takes each group
 * through ReadSources, ReadFirstCodes, InsertStories and WriteTagsAndTasks. Each step sends its
 * statements as one SqlPipeline and takes the results back by the positions it noted while adding
 * them. next_code carries each product's next code across groups. CloneGroup stops at the first
 * step that does not succeed, and Run stops at the first group that does not return Cloned.
 */
#include "backlog/StoryCloning.h"

#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/sql/SqlPipeline.h"
#include "framework/ui/Prompt.h"

#include <algorithm>
#include <limits>
#include <set>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// Where in a pipeline one clone's statements stand.
struct Placed {
    // first to tasks are the clone's tag statements, tasks to end its task inserts, as indices
    // into the pipeline.
    std::size_t first = 0;
    std::size_t tasks = 0; // the first task copy (tag statements come before it)
    std::size_t end = 0;
};

// A null Value when the result has no row.
Value firstValueOf(SqlResult result)
{
    SqlCursor cursor;
    cursor.open(std::move(result));
    return cursor.fetch() ? cursor.value(0) : Value();
}

// Equals the number of outcomes when every statement succeeded.
std::size_t firstFailure(const SqlPipeline& pipeline)
{
    const auto& outcomes = pipeline.outcomes();
    const auto failed = std::find_if(outcomes.begin(), outcomes.end(),
        [](const SqlStatementOutcome& outcome) { return !outcome.succeeded; });
    return static_cast<std::size_t>(failed - outcomes.begin());
}

} // namespace

std::string StoryCloning::CloneName(const std::string& name)
{
    const QString source = QString::fromStdString(name);
    // A name already starting with the translated prefix comes back unchanged.
    if (source.startsWith(tr_("Clone of")))
        return name;
    // STORY_NAME holds 200 characters: a name that already fills most of them keeps
    // what fits behind the prefix rather than making the whole clone fail. Counted in
    // characters, as the database counts them, not in UTF-16 units.
    constexpr qsizetype StoryNameLength = 200;
    const QList<uint> characters = fillFormat(tr_("Clone of %s"), { source }).toUcs4();
    // With the nine-character English prefix, a 195-character name gives 204 characters, cut to
    // 200: the name loses its last four.
    const qsizetype kept = std::min(characters.size(), StoryNameLength);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kept).toStdString();
}

SqlSelect StoryCloning::HighestCodeSelect(int productId)
{
    return SqlSelect(maxOf(STORY_CODE)).from(STORY).where(STORY_PRODUCT_ID == productId);
}

std::int64_t StoryCloning::NextCode(const Value& highestCode)
{
    // No highest code gives 1; 41 gives 42.
    return (highestCode.isNull() ? 0 : highestCode.toInt64()) + 1;
}

bool StoryCloning::CodeFits(std::int64_t code)
{
    constexpr std::int64_t HighestCode = std::numeric_limits<std::int32_t>::max();
    if (code <= HighestCode)
        return true;
    Session::defaultSession().clearError();
    Session::defaultSession().rollback();
    Prompt::warning(tr_("Unable to save clone of story.") + u"&&"_s
        + qtfEscape(
            tr_("The product's next story code would be larger than %1, the largest a story code can be.")
                .arg(HighestCode)));
    return false;
}

SqlSelect StoryCloning::TasksSelect(S_TASK& task, const Value& sourceId)
{
    return SqlSelect(AsFields(task)).from(TASK).where(TASK_STORY_ID == sourceId);
}

SqlInsert StoryCloning::TaskCopyInsert(const S_TASK& task, const Value& newId)
{
    // The copy keeps every field of the source task except its story, which becomes the clone.
    S_TASK copy = task;
    copy.TASK_STORY_ID = newId.toInt64();
    return SqlInsert::recordWithoutKey(AsFields(copy));
}

StoryCloning::StoryCloning(std::function<void()> afterStory)
    : after_story(std::move(afterStory))
{
}

StoryCloning::Result StoryCloning::Run(const std::vector<Value>& sourceIds)
{
    // Example: 450 ids make groups 0–199, 200–399 and 400–449, and only the last one ends the
    // selection.
    for (std::size_t start = 0; start < sourceIds.size(); start += GroupSize) {
        const std::size_t end = std::min(sourceIds.size(), start + GroupSize);
        std::vector<Clone> group(end - start);
        for (std::size_t i = start; i < end; ++i)
            group[i - start].source_id = sourceIds[i];
        const Result result = CloneGroup(group, end == sourceIds.size());
        if (result != Result::Cloned)
            return result;
    }
    return Result::Cloned;
}

StoryCloning::Result StoryCloning::CloneGroup(std::vector<Clone>& group, bool endsSelection)
{
    if (!ReadSources(group) || !ReadFirstCodes(group))
        return Result::Failed;
    const Result inserted = InsertStories(group);
    if (inserted != Result::Cloned)
        return inserted;
    if (!WriteTagsAndTasks(group, endsSelection))
        return Result::Failed;
    // last_id and the afterStory calls wait until the group's last step has succeeded, so the
    // callback fires once per clone, in a burst after each group.
    last_id = group.back().new_id;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (after_story)
            after_story();
    return Result::Cloned;
}

bool StoryCloning::ReadSources(std::vector<Clone>& group)
{
    SqlPipeline reads;
    S_TASK task;
    for (Clone& clone : group) {
        // The story's row is result 2i and its tasks result 2i+1, the indices taken back below.
        reads.add(SqlSelect(AsFields(clone.story)).from(STORY).where(STORY_ID == clone.source_id));
        reads.add(TasksSelect(task, clone.source_id));
    }
    // A failing select is reported as itself, with the statement.
    if (!reads.run()) {
        errorRollback(tr_("Unable to access database"));
        return false;
    }
    SqlCursor cursor;
    for (std::size_t i = 0; i < group.size(); ++i) {
        Clone& clone = group[i];
        cursor.open(reads.takeResult(2 * i));
        // A story another user has deleted meanwhile is simply not there.
        if (!cursor.fetch(AsFields(clone.story))) {
            Session::defaultSession().rollback();
            Prompt::warning(tr_("Unable to access database"));
            return false;
        }
        clone.story.STORY_NAME = CloneName(clone.story.STORY_NAME);
        cursor.open(reads.takeResult(2 * i + 1));
        while (cursor.fetch(AsFields(task)))
            clone.tasks.Add(task);
    }
    return true;
}

bool StoryCloning::ReadFirstCodes(std::vector<Clone>& group)
{
    // Read before any clone of the group is inserted: the clones of other products
    // do not change a product's highest code.
    SqlPipeline reads;
    std::vector<int> products;
    for (Clone& clone : group) {
        // Only the first clone of a product next_code does not know yet is read and marked here;
        // its later clones, in this group or later ones, are counted on and re-read in
        // InsertStories.
        const int product = clone.story.STORY_PRODUCT_ID;
        if (next_code.count(product)
            || std::find(products.begin(), products.end(), product) != products.end())
            continue;
        reads.add(HighestCodeSelect(product));
        products.push_back(product);
        clone.code_read_first = true;
    }
    if (products.empty())
        return true;
    if (!reads.run()) {
        errorRollback(tr_("Unable to save clone of story."));
        return false;
    }
    // Result i belongs to products[i], the order the selects were added in.
    for (std::size_t i = 0; i < products.size(); ++i)
        next_code[products[i]] = NextCode(firstValueOf(reads.takeResult(i)));
    return true;
}

StoryCloning::Result StoryCloning::InsertStories(std::vector<Clone>& group)
{
    constexpr std::size_t NotRead = static_cast<std::size_t>(-1);
    SqlPipeline writes;
    std::vector<std::size_t> codeReads(group.size(), NotRead);
    std::vector<std::size_t> idReads(group.size());
    const std::string idSelect = LastInsertIdSelect(STORY, STORY_ID);
    for (std::size_t i = 0; i < group.size(); ++i) {
        S_STORY& story = group[i].story;
        if (!group[i].code_read_first) {
            codeReads[i] = writes.size();
            writes.add(HighestCodeSelect(story.STORY_PRODUCT_ID));
        }
        // The clone takes the counted code and the next clone of its product gets one more. A code
        // past the column stops the group before anything is sent.
        const std::int64_t code = next_code[story.STORY_PRODUCT_ID]++;
        if (!CodeFits(code))
            return Result::Failed;
        story.STORY_CODE = static_cast<int>(code);
        writes.add(SqlInsert::recordWithoutKey(AsFields(story)));
        idReads[i] = writes.size();
        writes.add(idSelect);
    }
    if (!writes.run()) {
        errorRollback(tr_("Unable to save clone of story."));
        return Result::Failed;
    }
    bool codesMoved = false;
    for (std::size_t i = 0; i < group.size(); ++i) {
        // Each earlier clone of the product raised its highest code by one inside this pipeline,
        // so the re-read must give exactly this code. Example: step 2 read 41, the first clone got
        // 42, the second 43; its re-read sees 42, and NextCode gives 43. Another user's story with
        // code 43 would make it 44: codes moved.
        if (codeReads[i] != NotRead
            && NextCode(firstValueOf(writes.takeResult(codeReads[i]))) != group[i].story.STORY_CODE)
            codesMoved = true;
        group[i].new_id = firstValueOf(writes.takeResult(idReads[i]));
    }
    return codesMoved ? Result::CodesMoved : Result::Cloned;
}

bool StoryCloning::WriteTagsAndTasks(const std::vector<Clone>& group, bool endsSelection)
{
    SqlPipeline writes;
    std::vector<Placed> placed(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Clone& clone = group[i];
        // Example: a clone with two tag statements and three tasks, placed first, gets 0, 2, 5; a
        // next clone with one tag and no tasks gets 5, 6, 6.
        placed[i].first = writes.size();
        AddStoryTagStatements(writes, clone.new_id, clone.story.STORY_TAG_IDS);
        placed[i].tasks = writes.size();
        for (std::size_t t = 0; t < clone.tasks.GetCount(); ++t)
            writes.add(TaskCopyInsert(clone.tasks[t], clone.new_id));
        placed[i].end = writes.size();
    }
    if (writes.run())
        return true;
    // The failing clone is the first whose end lies past the failed index: in the example, index 3
    // is a task insert and index 5 a tag statement. When no statement failed, no clone is found.
    const std::size_t failed = firstFailure(writes);
    const auto failing
        = std::find_if(placed.begin(), placed.end(), [&](const Placed& place) { return failed < place.end; });
    if (failing != placed.end() && failed >= failing->tasks) {
        errorRollback(tr_("Unable to save tasks of story."));
        return false;
    }
    // A failed tag row (or a connection lost after the last statement) is reported
    // by the step after it: the next story's read or, after the last story, the
    // velocity recalculation or the commit.
    if (endsSelection && failing >= placed.end() - 1)
        return true;
    errorRollback(tr_("Unable to access database"));
    return false;
}
