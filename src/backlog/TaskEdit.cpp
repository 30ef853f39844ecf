#include "backlog/TaskEdit.h"

#include "common/CurrentLogin.h"
#include "common/LookupLoaders.h"
#include "common/ServerDate.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework//core/Translation.h"
#include "framework/serial/SerialStream.h"
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/WindowPlacementIO.h"

using namespace mv;

namespace {

const QString SettingsBlockName = QStringLiteral("TaskEdit");

// The state whose choice stamps the date closed.
constexpr int StateDone = 2;

// The most hours one task may be estimated at. Far beyond any real estimate, and
// small enough that the story's sum of its tasks' hours stays a number its
// fields can show (a sum near the largest double would overflow or be refused).
constexpr double MostTaskHours = 100000;
} // namespace

TaskEdit::TaskEdit(QWidget* parent)
    : ctrls(TASK, TASK_ID)
    , story_ctrls(STORY, STORY_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    setMinimumSize(mv::LayoutZoom::current().size(TaskEditLayoutTable().size));
    SetupControls();
    BindRecord();
    editor.setTitles(tr_("Edit Task: "), tr_("Add Task"));
    editor.setNameControl(m_name);
    editor.setStartControl(m_name);
    editor.setSaveSteps({
        .beforeInsert = [this] { return HoldStory(); },
        .insertUndone = {},
        .beforeUpdate = {},
        // The story's sum is read back from the rows as this transaction sees them.
        .afterWrite = [this] { return RecalcStoryTaskHours(story_field.getData()); },
        .updateErrorMessage = {},
        .commitMessage = {},
    });
    editor.useSettingsBlock(SettingsBlockName, [this](SerialStream& stream) { Serialize(stream); });
    editor.setSaveGate([this] { return StampMissingDoneDate(m_state, m_date_closed); });
}

TaskEdit::~TaskEdit() = default;

void TaskEdit::SetupControls()
{
    m_story_code.setAlignment(Qt::AlignRight);
    m_story_code.setDisplayOnly();
    m_story_name.setDisplayOnly();
    m_name.setMaxCharacters(200);
    m_hours_estimated.setAlignment(Qt::AlignRight);
    m_hours_estimated.setMinimum(0);
    m_hours_estimated.setMaximum(MostTaskHours);
    m_hours_estimated.setStep(1);
    m_importance.setFocusPolicy(Qt::NoFocus);
    // The creator is who made the task; it is shown, never chosen.
    m_created_login_id.setEnabled(false);
    m_created_login_id.setFocusPolicy(Qt::NoFocus);
    m_state.setChangeAction([this] { OnStateChanged(); });
    m_date_closed.setFocusPolicy(Qt::NoFocus);
    story_field.setParent(this);
    story_field.hide();
}

void TaskEdit::BindRecord()
{
    ctrls(m_importance, TASK_IMPORTANCE)(m_name, TASK_NAME)(m_hours_estimated, TASK_HOURS_ESTIMATED)(
        m_created_login_id, TASK_CREATED_LOGIN_ID)(m_assigned_login_id, TASK_ASSIGNED_LOGIN_ID)(m_state,
        TASK_STATE)(m_date_closed, TASK_DATE_CLOSED)(m_notes, TASK_NOTES)(story_field, TASK_STORY_ID);
    story_ctrls(m_story_code, STORY_CODE)(m_story_name, STORY_NAME);
}

void TaskEdit::SetStoryId(const Value& storyId)
{
    story_id = storyId;
}

void TaskEdit::FillLists()
{
    InitWorkItemStateList(m_state);
    LoadLoginList(m_assigned_login_id);
    LoadLoginList(m_created_login_id);
}

void TaskEdit::LoadStoryHeader(const Value& storyId)
{
    // A story that is gone leaves the header as it was; the save of a new task finds
    // out and refuses it.
    if (!storyId.isNull())
        story_ctrls.load(storyId);
}

bool TaskEdit::HoldStory()
{
    // The story's delete takes its tasks along; a task written for a story deleted
    // while this dialog was open would belong to nothing and show in no list.
    const Value story = story_field.getData();
    return story.isNull()
        || editor.holdReferencedRow(STORY, STORY_ID, story,
            tr_("The story was deleted by an other user, so the task was not saved."));
}

Value TaskEdit::Add(double importance)
{
    RecordEditor::AddSteps steps;
    steps.fillLists = [this] {
        FillLists();
        LoadStoryHeader(story_id);
    };
    steps.setDefaults = [this, importance] { SetAddDefaults(importance); };
    return editor.add(steps);
}

void TaskEdit::SetAddDefaults(double importance)
{
    m_hours_estimated.setData(0.0);
    story_field.setData(story_id);
    m_importance.setData(importance);
    m_state.setData(0);
    const S_LOGIN& login = CurrentLogin();
    m_created_login_id.setData(login.LOGIN_ID);
    if (IsDeveloper(login))
        m_assigned_login_id.setData(login.LOGIN_ID);
}

bool TaskEdit::Edit(const Value& id)
{
    RecordEditor::EditSteps steps;
    // The lists come before the row: a drop list shows a loaded key only when the
    // key is among its entries.
    steps.beforeLoad = [this] { FillLists(); };
    steps.afterLoad = [this] {
        LoadStoryHeader(story_field.getData());
        return true;
    };
    return editor.edit(id.isNull() ? id : Value(id.toInt64()), steps);
}

bool TaskEdit::accept()
{
    return editor.accept();
}

void TaskEdit::OnStateChanged()
{
    m_date_closed.setData(m_state.getData() == Value(StateDone) ? DbCurrentDate() : Value());
    m_date_closed.setModify();
}

void TaskEdit::Serialize(SerialStream& stream)
{
    stream.version(1);
    serializeWindowPlacement(stream, *this);
}
