#include "backlog/StoryBrowseColumns.h"

#include "common/ConvertPlanned.h"
#include "common/ConvertWorkItemState.h"
#include "common/MapConvert.h"
#include "common/TagDisplay.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/ui/list/ListControl.h"

#include <array>

namespace {

enum class Shown { Plain, Number, Date, Tags, Sprint, Login, Milestone, State, Planned };

// The views in which a column starts hidden, as bits of 1 << view.
constexpr unsigned HiddenNowhere = 0;
constexpr unsigned hiddenIn(StoryView view)
{
    return 1u << static_cast<unsigned>(view);
}
constexpr unsigned HiddenEverywhere = hiddenIn(StoryView::ProductBacklog) | hiddenIn(StoryView::SprintBacklog)
    | hiddenIn(StoryView::AllStories);

struct StoryColumn {
    mv::SqlId id;
    const char* header;
    double ratio;
    Shown shown;
    unsigned hidden;
};

// STORY_SPRINT_ID comes first and apart: it is a column in one view only.
constexpr std::array<StoryColumn, 14> Columns { {
    { STORY_CODE, "ID", 2, Shown::Plain, HiddenNowhere },
    { STORY_TAG_IDS, "Tags", 7, Shown::Tags, HiddenNowhere },
    { STORY_NAME, "Name", 12, Shown::Plain, HiddenNowhere },
    { STORY_IMPORTANCE, "Importance", 4, Shown::Number, HiddenNowhere },
    { STORY_CREATED_LOGIN_ID, "Created By", 5, Shown::Login, HiddenEverywhere },
    { STORY_ASSIGNED_LOGIN_ID, "Assigned To", 5, Shown::Login, hiddenIn(StoryView::ProductBacklog) },
    { STORY_POINTS, "Story Points", 4, Shown::Number, HiddenNowhere },
    { STORY_SUM_OF_TASK_HOURS_ESTIMATED, "Task Hours", 4, Shown::Number, HiddenEverywhere },
    { STORY_STATE, "State", 4, Shown::State, hiddenIn(StoryView::ProductBacklog) },
    { STORY_DATE_DONE, "Date Done", 4, Shown::Date, HiddenEverywhere },
    { STORY_PLANNED, "Planned", 4, Shown::Planned, hiddenIn(StoryView::ProductBacklog) },
    { STORY_MILESTONE_ID, "Milestone", 8, Shown::Milestone, hiddenIn(StoryView::SprintBacklog) },
    { STORY_NOTES, "Notes", 6, Shown::Plain, HiddenEverywhere },
    { STORY_HOW_TO_DEMO, "How to Demo", 6, Shown::Plain, HiddenEverywhere },
} };

void applyShown(mv::ListModel& model, int column, Shown shown, const StoryColumnConverters& converters)
{
    switch (shown) {
    case Shown::Plain:
        break;
    case Shown::Number:
        model.setColumnDisplay(column, mv::ListDisplayKind::Number);
        break;
    case Shown::Date:
        model.setColumnDisplay(column, mv::ListDisplayKind::Date);
        break;
    case Shown::Tags:
        model.setColumnPainter(column, GetTagDisplay().CellPainter());
        // The chips' names are what the user reads, so sorting and screen readers go by them.
        model.setColumnConverter(
            column, [](const mv::Value& value) { return GetTagDisplay().AccessibleName(value); });
        break;
    case Shown::Sprint:
        model.setColumnConverter(column, ToConverter(converters.sprints));
        break;
    case Shown::Login:
        model.setColumnConverter(column, ToConverter(converters.logins));
        break;
    case Shown::Milestone:
        model.setColumnConverter(column, ToConverter(converters.milestones));
        break;
    case Shown::State:
        model.setColumnConverter(column, ToConverter(GetWorkItemStateConvert()));
        break;
    case Shown::Planned:
        model.setColumnConverter(column, ToConverter(GetPlannedConvert()));
        break;
    }
}

void addColumn(
    mv::ListControl& list, const StoryColumn& spec, StoryView view, const StoryColumnConverters& converters)
{
    const int column = list.addColumn(spec.id, mv::tr_(spec.header), spec.ratio);
    applyShown(list.listModel(), column, spec.shown, converters);
    if (spec.hidden & hiddenIn(view))
        list.setColumnVisible(column, false);
}

} // namespace

void SetupStoryColumns(mv::ListControl& list, StoryView view, const StoryColumnConverters& converters)
{
    if (view == StoryView::AllStories)
        addColumn(list, { STORY_SPRINT_ID, "Sprint", 12, Shown::Sprint, HiddenNowhere }, view, converters);
    else
        list.addIndex(STORY_SPRINT_ID);
    for (const StoryColumn& column : Columns)
        addColumn(list, column, view, converters);
    list.setColumnsMovable(true);
    list.setAllSortable();
}
