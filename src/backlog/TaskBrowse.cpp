#include "backlog/TaskBrowse.h"

#include "backlog/TaskEdit.h"
#include "common/ConvertWorkItemState.h"
#include "common/ListHelpers.h"
#include "common/LookupLoaders.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/ui/list/ListControl.h"

using mv::tr_;

namespace {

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

enum class Shown { Plain, Number, Login, State, Date };

struct TaskColumn {
    mv::SqlId id;
    const char* header;
    double ratio;
    Shown shown;
    bool visible;
};

const TaskColumn Columns[] = {
    { TASK_NAME, "Name", 10, Shown::Plain, true },
    { TASK_IMPORTANCE, "Importance", 4, Shown::Number, true },
    { TASK_CREATED_LOGIN_ID, "Created By", 5, Shown::Login, true },
    { TASK_ASSIGNED_LOGIN_ID, "Assigned To", 5, Shown::Login, true },
    { TASK_HOURS_ESTIMATED, "Hours Estimated", 4, Shown::Number, true },
    { TASK_STATE, "State", 7, Shown::State, true },
    { TASK_DATE_CLOSED, "Date Closed", 4, Shown::Date, false },
    { TASK_NOTES, "Notes", 5, Shown::Plain, false },
};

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
    mv::ListModel& model = m_array.listModel();
    for (const TaskColumn& spec : Columns) {
        const int column = m_array.addColumn(spec.id, tr_(spec.header), spec.ratio);
        switch (spec.shown) {
        case Shown::Plain:
            break;
        case Shown::Number:
            model.setColumnDisplay(column, mv::ListDisplayKind::Number);
            break;
        case Shown::Date:
            model.setColumnDisplay(column, mv::ListDisplayKind::Date);
            break;
        case Shown::Login:
            model.setColumnConverter(column, ToConverter(login_map));
            break;
        case Shown::State:
            model.setColumnConverter(column, ToConverter(GetWorkItemStateConvert()));
            break;
        }
        if (!spec.visible)
            m_array.setColumnVisible(column, false);
    }
    m_array.setAllSortable();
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
    return story_id.isNull() ? LoadData(condition()) : LoadStoryTasks(story_id);
}

void TaskBrowse::reloadConverters()
{
    LoadLoginMap(login_map);
}

bool TaskBrowse::editRecord(const mv::Value& key)
{
    TaskEdit editor(this);
    return editor.Edit(key);
}

mv::Value TaskBrowse::addRecord(double importance)
{
    TaskEdit editor(this);
    editor.SetStoryId(story_id);
    return editor.Add(importance);
}

bool TaskBrowse::finishDelete()
{
    // The story's sum of task hours must agree with the tasks that are left.
    return RecalcStoryTaskHours(story_id);
}
