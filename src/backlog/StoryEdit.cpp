#include "backlog/StoryEdit.h"

#include "admin/TagBrowse.h"
#include "common/CurrentLogin.h"
#include "common/LookupLoaders.h"
#include "common/ServerDate.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework//core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/serial/SerialStream.h"
#include "framework/sql/Sql.h"
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/TabOrder.h"
#include "framework/ui/WindowPlacementIO.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cstdint>
#include <limits>
#include <vector>

using namespace mv;

namespace {

const QString SettingsBlockName = QStringLiteral("StoryEdit");

// The state whose choice stamps the date done.
constexpr int StateDone = 2;

// STORY_CODE is an integer column.
constexpr std::int64_t HighestStoryCode = std::numeric_limits<std::int32_t>::max();

// The usual estimates of a story, from half a point up, then "none".
const double PointChoices[] = { 0, 0.5, 1, 2, 3, 5, 8, 13, 20, 40, 100 };
} // namespace

StoryEdit::StoryEdit(QWidget* parent)
    : ctrls(STORY, STORY_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    setMinimumSize(mv::LayoutZoom::current().size(StoryEditLayoutTable().size));
    SetupControls();
    SetupTaskList();
    BindRecord();
    editor.setTitles(tr_("Edit Story: "), tr_("Add Story"));
    editor.setNameControl(m_name);
    editor.setSaveSteps({
        .beforeInsert = [this] { return HoldSprint() && DrawNextCode(); },
        .insertUndone = [this] { ForgetUndoneCode(); },
        .beforeUpdate = {},
        .afterWrite = [this] { return SaveTagsAndVelocity(); },
        .updateErrorMessage = tr_("The operation has failed.\nOperation was canceled"),
        .commitMessage = {},
    });
    editor.useSettingsBlock(SettingsBlockName, [this](SerialStream& stream) { Serialize(stream); });
    editor.setSaveGate([this] { return StampMissingDoneDate(m_state, m_date_done); });
}

StoryEdit::~StoryEdit() = default;

void StoryEdit::SetupControls()
{
    m_code.setAlignment(Qt::AlignRight);
    m_tag_ids.setPainter([this](QPainter& painter, const QRect& face, const Value& value) {
        tag_display.Paint(painter, face, value, palette().color(QPalette::ButtonText), Qt::transparent);
    });
    m_tag_ids.setAction([this] { PickTags(); });
    m_name.setMaxCharacters(200);
    m_sum_of_task_hours_estimated.setAlignment(Qt::AlignRight);
    m_sum_of_task_hours_estimated.setDisplayOnly();
    m_points.setRange(0, 100000);
    // The creator is who made the story; it is shown, never chosen.
    m_created_login_id.setEnabled(false);
    m_created_login_id.setFocusPolicy(Qt::NoFocus);
    InitWorkItemStateList(m_state);
    m_state.setChangeAction([this] { OnStateChanged(); });
    m_date_done.setFocusPolicy(Qt::NoFocus);
    // Planning a story is the sprint's business, not the story editor's.
    m_planned.setAttribute(Qt::WA_TransparentForMouseEvents);
    m_planned.setFocusPolicy(Qt::NoFocus);
    for (EditInt* hidden : { &product_field, &sprint_field }) {
        hidden->setParent(this);
        hidden->hide();
    }
}

void StoryEdit::SetupTaskList()
{
    auto* fill = new QVBoxLayout(&m_task_browse_parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(&task_list);
    placeInTabOrderAfter(m_how_to_demo, task_list);
    task_list.before_change = [this] { return BeforeTaskChange(); };
    task_list.after_change = [this] { AfterTaskChange(); };
}

bool StoryEdit::BeforeTaskChange()
{
    // Also with nothing changed the story must still be there: a task written for a
    // story deleted meanwhile would belong to nothing.
    if (!accept() || !editor.saveBeforeDependents())
        return false;
    task_list.SetStoryId(editor.id());
    return true;
}

void StoryEdit::AfterTaskChange()
{
    // The story is read again for the sum the task change left; what the user has not
    // touched is not written back at OK (another user may have moved it to another
    // sprint, given it a new order or hours of their own tasks meanwhile). A story
    // deleted meanwhile is reported by the load; the dialog keeps its values.
    ctrls.rereadKeepingMarks([this] { editor.load(editor.id()); });
}

void StoryEdit::BindRecord()
{
    ctrls(product_field, STORY_PRODUCT_ID)(m_tag_ids, STORY_TAG_IDS)(m_code, STORY_CODE)(m_name, STORY_NAME)(
        m_milestone_id, STORY_MILESTONE_ID)(m_importance, STORY_IMPORTANCE)(m_points, STORY_POINTS)(
        m_sum_of_task_hours_estimated, STORY_SUM_OF_TASK_HOURS_ESTIMATED)(
        m_created_login_id, STORY_CREATED_LOGIN_ID)(m_assigned_login_id, STORY_ASSIGNED_LOGIN_ID)(
        m_state, STORY_STATE)(m_date_done, STORY_DATE_DONE)(m_how_to_demo, STORY_HOW_TO_DEMO)(
        m_notes, STORY_NOTES)(m_planned, STORY_PLANNED)(sprint_field, STORY_SPRINT_ID);
}

void StoryEdit::HideSprintFields(bool hide)
{
    if (!hide)
        return;
    for (QWidget* field : std::initializer_list<QWidget*> {
             &m_label_state, &m_state, &m_label_date_done, &m_date_done, &m_planned })
        field->hide();
}

void StoryEdit::SetSprintId(const Value& sprintId)
{
    sprint_id = sprintId;
}

void StoryEdit::SetupLists(const Value& productId)
{
    LoadLoginList(m_assigned_login_id);
    LoadLoginList(m_created_login_id);
    LoadProductTags(tag_display, productId);
    LoadMilestones(productId);
    AddPointChoices();
}

void StoryEdit::LoadMilestones(const Value& productId)
{
    m_milestone_id.clearEntries();
    SqlCursor cursor;
    if (cursor.execute(SqlSelect(MILESTONE_ID, MILESTONE_NAME)
                           .from(MILESTONE)
                           .where(MILESTONE_PRODUCT_ID == productId)
                           .orderBy(MILESTONE_NAME)))
        while (cursor.fetch())
            m_milestone_id.add(cursor[0], cursor[1]);
    m_milestone_id.add(Value(), Value());
}

void StoryEdit::AddPointChoices()
{
    m_points.clearChoices();
    for (const double points : PointChoices)
        m_points.addChoice(points);
    m_points.addChoice(Value());
}

Value StoryEdit::Add(const Value& productId, double importance)
{
    RecordEditor::AddSteps steps;
    steps.fillLists = [this, productId] { SetupLists(productId); };
    steps.setDefaults = [this, productId, importance] { SetAddDefaults(productId, importance); };
    editor.setStartControl(m_name);
    return editor.add(steps);
}

void StoryEdit::SetAddDefaults(const Value& productId, double importance)
{
    product_field.setData(productId);
    m_importance.setData(importance);
    m_sum_of_task_hours_estimated.setData(0.0);
    sprint_field.setData(sprint_id);
    m_state.setData(0);
    const S_LOGIN& login = CurrentLogin();
    m_created_login_id.setData(login.LOGIN_ID);
    m_planned.setData(Value("0"));
    if (IsDeveloper(login))
        m_assigned_login_id.setData(login.LOGIN_ID);
}

bool StoryEdit::Edit(const Value& id)
{
    RecordEditor::EditSteps steps;
    // The lists come before the row: a drop list shows a loaded key only when
    // the key is among its entries, so the story's product is looked up first.
    steps.beforeLoad = [this, id] {
        SetupLists(SelectSingleValue(SqlSelect(STORY_PRODUCT_ID).from(STORY).where(STORY_ID == id)));
    };
    steps.afterLoad = [this, id] { return task_list.LoadStoryTasks(Value(id.toInt64())); };
    editor.setStartControl(m_points);
    return editor.edit(id.isNull() ? id : Value(id.toInt64()), steps);
}

bool StoryEdit::accept()
{
    return editor.accept();
}

void StoryEdit::OnStateChanged()
{
    m_date_done.setData(m_state.getData() == Value(StateDone) ? DbCurrentDate() : Value());
    m_date_done.setModify();
}

bool StoryEdit::HoldSprint()
{
    // The sprint's delete moves its stories back to the product backlog; a story
    // written into a sprint deleted while this dialog was open would show in no list.
    const Value sprint = sprint_field.getData();
    sprint_gone = !sprint.isNull()
        && !editor.holdReferencedRow(SPRINT, SPRINT_ID, sprint,
            tr_("The sprint was deleted by an other user, so the story was not saved."));
    return !sprint_gone;
}

bool StoryEdit::DrawNextCode()
{
    insert_written = false;
    code_drawn = m_code.getData().isNull();
    if (!code_drawn)
        return true;
    const Value highest = SelectSingleValue(
        SqlSelect(maxOf(STORY_CODE)).from(STORY).where(STORY_PRODUCT_ID == product_field.getData()));
    // Counted in 64 bits: past the column's range the int would wrap into the Null,
    // and a NULL code slips through the unique constraint unnoticed.
    const std::int64_t next = (highest.isNull() ? 0 : highest.toInt64()) + 1;
    if (next > HighestStoryCode) {
        // Ended before the box, which waits for the user: the sprint held for the story
        // would keep another user's delete of it waiting as long.
        Session::defaultSession().rollback();
        Prompt::warning(fillFormat(tr_("Unable to save data.&&%s"),
            { qtfEscape(tr_("The product's next story code would be larger than %1, the largest a story "
                            "code can be. Type a free code into the Story ID field.")
                            .arg(HighestStoryCode)) }));
        return false;
    }
    m_code.setData(static_cast<int>(next));
    return true;
}

void StoryEdit::ForgetUndoneCode()
{
    // A refused row (a code the product already has) leaves no code to keep; a
    // drawn code was only good inside the transaction that was undone. A row refused
    // for its sprint was never sent, so a typed code is still the user's.
    if (code_drawn || (!insert_written && !sprint_gone))
        m_code.setData(Value());
    code_drawn = false;
}

bool StoryEdit::SaveTagsAndVelocity()
{
    insert_written = true;
    // Another user may have given the story other tags or moved it to another sprint
    // while the dialog was open (an unchanged column is not written back): the tag
    // rows follow the tag text the row keeps now, or the tag filter would find the
    // story by tags it does not show, and the figure that counts the story's points is
    // that of the sprint the row is in now.
    SqlCursor row;
    row.execute(SqlSelect(STORY_TAG_IDS, STORY_SPRINT_ID).from(STORY).where(STORY_ID == editor.id()));
    const bool read = row.fetch();
    if (errorRollback())
        return false;
    const Value tags = read ? row.value(0) : m_tag_ids.getData();
    const Value sprint = read ? row.value(1) : Value();
    SetStoryTags(editor.id(), tags.toString());
    if (errorRollback())
        return false;
    return RecalcSprintVelocity(sprint);
}

void StoryEdit::Serialize(SerialStream& stream)
{
    stream.version(1);
    serializeWindowPlacement(stream, *this);
    task_list.Serialize(stream);
}

void StoryEdit::PickTags()
{
    QString tags = m_tag_ids.getData().toQString();
    if (!TagBrowse(this).Select(product_field.getData().toInt(), tags))
        return;
    // Tags may have been added, renamed or recoloured in the picker.
    LoadProductTags(tag_display, product_field.getData());
    m_tag_ids.setData(Value(tags));
}
