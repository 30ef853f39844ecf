/*
 * Builds the story list's columns from a fixed table that varies with the view. The sprint becomes
 * a named column in all stories and a hidden index everywhere else. Some columns take a different
 * last field per view. Id columns show names through converters made from the maps the caller
 * owns, and the tags column paints chips while sorting and reading by the tags' names.
 */
#include "backlog/StoryBrowseColumns.h"

#include "common/ConvertPlanned.h"
#include "common/ConvertWorkItemState.h"
#include "common/MapConvert.h"
#include "common/TagDisplay.h"
#include "common/WorkItemColumns.h"
#include "db/SchemaIds.h"
#include "framework/ui/list/ListControl.h"

#include <utility>
#include <vector>

namespace {

using Kind = mv::ListDisplayKind;

// The chips' names are what the user reads, so sorting and screen readers go by them.
WorkItemColumn tagsColumn()
{
    WorkItemColumn tags { STORY_TAG_IDS, "Tags", 7 };
    // Each cell's tag ids become the readable name the tag display gives, and that name is what
    // the column sorts and reads by.
    tags.converter = [](const mv::Value& value) { return GetTagDisplay().AccessibleName(value); };
    tags.painter = GetTagDisplay().CellPainter();
    return tags;
}

// The columns from the code on, as every view has them.
std::vector<WorkItemColumn> storyColumns(StoryView view, const StoryColumnConverters& converters)
{
    // The last field varies by view: Assigned To, State and Planned take true everywhere but the
    // product backlog, and Milestone everywhere but the sprint backlog.
    const bool inProductBacklog = view == StoryView::ProductBacklog;
    const bool inSprintBacklog = view == StoryView::SprintBacklog;
    // One login converter serves both Created By and Assigned To.
    const mv::ListConverter loginName = ToConverter(converters.logins);
    const mv::ListConverter milestoneName = ToConverter(converters.milestones);
    return {
        { STORY_CODE, "ID", 2 },
        tagsColumn(),
        { STORY_NAME, "Name", 12 },
        { STORY_IMPORTANCE, "Importance", 4, Kind::Number },
        { STORY_CREATED_LOGIN_ID, "Created By", 5, Kind::Text, loginName, HiddenAtStart },
        { STORY_ASSIGNED_LOGIN_ID, "Assigned To", 5, Kind::Text, loginName, !inProductBacklog },
        { STORY_POINTS, "Story Points", 4, Kind::Number },
        { STORY_SUM_OF_TASK_HOURS_ESTIMATED, "Task Hours", 4, Kind::Number, {}, HiddenAtStart },
        { STORY_STATE, "State", 4, Kind::Text, ToConverter(GetWorkItemStateConvert()), !inProductBacklog },
        { STORY_DATE_DONE, "Date Done", 4, Kind::Date, {}, HiddenAtStart },
        { STORY_PLANNED, "Planned", 4, Kind::Text, ToConverter(GetPlannedConvert()), !inProductBacklog },
        { STORY_MILESTONE_ID, "Milestone", 8, Kind::Text, milestoneName, !inSprintBacklog },
        { STORY_NOTES, "Notes", 6, Kind::Text, {}, HiddenAtStart },
        { STORY_HOW_TO_DEMO, "How to Demo", 6, Kind::Text, {}, HiddenAtStart },
    };
}

} // namespace

void SetupStoryColumns(mv::ListControl& list, StoryView view, const StoryColumnConverters& converters)
{
    std::vector<WorkItemColumn> columns;
    // The sprint is a column in all stories only; elsewhere it stays in the rows as a hidden index.
    if (view == StoryView::AllStories)
        columns.push_back({ STORY_SPRINT_ID, "Sprint", 12, Kind::Text, ToConverter(converters.sprints) });
    else
        list.addIndex(STORY_SPRINT_ID);
    for (WorkItemColumn& column : storyColumns(view, converters))
        columns.push_back(std::move(column));
    // Added in order: the Sprint column when there is one, then the code, tags, name and the rest
    // of the table.
    AddWorkItemColumns(list, columns);
    list.setColumnsMovable(true);
}
