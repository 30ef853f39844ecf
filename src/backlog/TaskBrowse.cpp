/*
 * Sets up the shared work-item panel for the TASK table and fills in the task hooks: columns,
 * login names, the TaskEdit dialog for add and edit, and the hour recount after a delete.
 * story_id, given by the host through SetStoryId, chooses which tasks Reload reads and which story
 * new tasks and the recount belong to. While it is Null, Reload uses the panel's last condition.
 */
#include "backlog/TaskBrowse.h"

#include "backlog/TaskEdit.h"
#include "common/ConvertWorkItemState.h"
#include "common/ListHelpers.h"
#include "common/LookupLoaders.h"
#include "common/WorkItemColumns.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/ui/list/ListControl.h"

using mv::tr_;

namespace {

// The count is the number of selected tasks the delete left because they have an assignee; 1 takes
// the singular wording, any other count the plural.
QString leftoverText(int count)
{
    if (count == 1)
        return mv::fillFormat(
            tr_("%d selected task is assigned to somebody, cannot be deleted."), { QString::number(count) });
    return mv::fillFormat(
        tr_("%d selected tasks are assigned to somebody, cannot be deleted."), { QString::number(count) });
}

WorkItemFeatures taskFeatures()
{
    WorkItemFeatures features;
    features.table = TASK;
    features.key = TASK_ID;
    features.importance = TASK_IMPORTANCE;
    features.defaultSort = TASK_IMPORTANCE;
    // The highest importance is listed first until the user sorts otherwise.
    features.defaultSortDescending = true;
    features.changeGate = true;
    features.dragRefusalText = tr_("Click to Importance column header to reorder tasks using Drag and Drop.");
    features.saveAfterDrop = true;
    // The %s is filled with the database's error text when the transaction is reported.
    features.saveImportancesErrorText = tr_("Error saving importances to database.&&%s");
    features.copyItemText = tr_("Copy selected tasks to clipboard");
    features.deleteErrorText = tr_("Error deleting selected records.&&%s");
    features.deleteLeftoverText = leftoverText;
    features.designSize = { 552, 388 };
    return features;
}

} // namespace

TaskBrowse::TaskBrowse(QWidget* parent)
    : WorkItemPanel(taskFeatures(), parent)
{
    setObjectName(QStringLiteral("task_list"));
    SetupColumns();
}

TaskBrowse::~TaskBrowse() = default;

void TaskBrowse::SetupColumns()
{
    using Kind = mv::ListDisplayKind;
    // One converter serves both login columns, turning a login id into its name from login_map,
    // which reloadConverters fills again.
    const mv::ListConverter loginName = ToConverter(login_map);
    AddWorkItemColumns(m_array,
        {
            { TASK_NAME, "Name", 10 },
            { TASK_IMPORTANCE, "Importance", 4, Kind::Number },
            { TASK_CREATED_LOGIN_ID, "Created By", 5, Kind::Text, loginName },
            { TASK_ASSIGNED_LOGIN_ID, "Assigned To", 5, Kind::Text, loginName },
            { TASK_HOURS_ESTIMATED, "Hours Estimated", 4, Kind::Number },
            { TASK_STATE, "State", 7, Kind::Text, ToConverter(GetWorkItemStateConvert()) },
            { TASK_DATE_CLOSED, "Date Closed", 4, Kind::Date, {}, HiddenAtStart },
            { TASK_NOTES, "Notes", 5, Kind::Text, {}, HiddenAtStart },
        });
}

void TaskBrowse::SetStoryId(const mv::Value& storyId)
{
    story_id = storyId;
}

bool TaskBrowse::LoadStoryTasks(const mv::Value& storyId)
{
    return LoadData(TASK_STORY_ID == storyId);
}

bool TaskBrowse::Reload()
{
    // Before the gate has named a story, e.g. right after the dialog opens on a new story, the
    // list reloads by whatever condition it last used.
    return story_id.isNull() ? LoadData(condition()) : LoadStoryTasks(story_id);
}

void TaskBrowse::reloadConverters()
{
    LoadLoginMap(login_map);
}

bool TaskBrowse::editRecord(const mv::Value& key)
{
    // A new dialog for each call, parented to the list so that it stays above it.
    TaskEdit editor(this);
    return editor.Edit(key);
}

mv::Value TaskBrowse::addRecord(double importance)
{
    TaskEdit editor(this);
    // The new task gets the list's story; Add gives Null when the dialog is cancelled.
    editor.SetStoryId(story_id);
    return editor.Add(importance);
}

bool TaskBrowse::finishDelete()
{
    // The story's sum of task hours must agree with the tasks that are left.
    return RecalcStoryTaskHours(story_id);
}
