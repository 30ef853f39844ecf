#include "sprints/SprintEdit.h"

#include "backlog/StoryBrowse.h"
#include "common/ConvertSprintState.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Clock.h"
#include "framework/core/Translation.h"
#include "framework/serial/SerialStream.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/TabOrder.h"
#include "framework/ui/UrlLauncher.h"
#include "framework/ui/WindowPlacementIO.h"
#include "framework/ui/list/ListNumberText.h"

#include <QVBoxLayout>

#include <cmath>
#include <vector>

using namespace mv;

namespace {

const QString SettingsBlockName = QStringLiteral("SprintEdit");

// The shortest text that can be an address at all; shorter ones are left alone.
constexpr qsizetype ShortestAddress = 7;

Session& session()
{
    return Session::defaultSession();
}

// A page that holds one control with a margin of 4 on every side.
QWidget* pageAround(QWidget& content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(&content);
    return page;
}

// Velocity per man-day; without man-days there is no such figure (not infinity).
Value focusFactorOf(double actualVelocity, double manDays)
{
    if (manDays == 0)
        return Value(NullDouble);
    const double factor = actualVelocity / manDays;
    return std::isfinite(factor) ? Value(factor) : Value(NullDouble);
}

} // namespace

SprintEdit::SprintEdit(QWidget* parent)
    : ctrls(SPRINT, SPRINT_ID)
    , editor(*this, ctrls)
{
    if (parent)
        setParent(parent, windowFlags());
    story_list = new StoryBrowse;
    editor.setUpWindow(ok, cancel);
    editor.setTitles(tr_("Edit Sprint: "), tr_("Add Sprint"));
    editor.setNameControl(m_name);
    bindColumns();
    showFiguresAsTheListDoes();
    m_state.add(SPRINT_PLANNING);
    m_state.add(SPRINT_STARTED);
    m_state.add(SPRINT_CLOSED);
    m_state.setConverter(ToConverter(GetSprintStateConvert()));
    buildPages();
    // Holds the owner product for the binding; the user never sees or edits it.
    product_field.setParent(this);
    product_field.hide();
    setUpStoryList();
    connectActions();
    editor.useSettingsBlock(SettingsBlockName, [this](SerialStream& stream) { Serialize(stream); });

    RecordEditor::SaveSteps steps;
    steps.beforeUpdate = [this] { return stateStillAsLoaded() && markStoriesPlanned(); };
    steps.updateErrorMessage = tr_("Error saving data.");
    steps.commitMessage = tr_("Error saving data.");
    editor.setSaveSteps(std::move(steps));
}

SprintEdit::~SprintEdit() = default;

void SprintEdit::bindColumns()
{
    ctrls(product_field, SPRINT_PRODUCT_ID)(m_name, SPRINT_NAME)(m_goal, SPRINT_GOAL)(
        m_wiki_page_url, SPRINT_WIKI_PAGE_URL)(m_state, SPRINT_STATE)(m_date_start, SPRINT_DATE_START)(
        m_date_demo, SPRINT_DATE_DEMO)(m_estimated_velocity, SPRINT_ESTIMATED_VELOCITY)(
        m_man_days_available, SPRINT_MAN_DAYS_AVAILABLE)(notes, SPRINT_NOTES)(
        m_focus_factor, SPRINT_FOCUS_FACTOR)(m_actual_velocity, SPRINT_ACTUAL_VELOCITY);
}

void SprintEdit::showFiguresAsTheListDoes()
{
    // A quotient such as 8 / 3 would otherwise show all its seventeen digits here
    // and six in the sprint list.
    for (EditDouble* figure : { &m_estimated_velocity, &m_actual_velocity, &m_focus_factor })
        figure->setShownFormat(listNumberText);
}

void SprintEdit::buildPages()
{
    m_tab.addPage(pageAround(*story_list), tr_("Stories"));
    m_tab.addPage(pageAround(notes), tr_("Notes"));
    // The pages were made apart from the layout and joined the tab order behind the
    // buttons; Tab goes from the tabs into the page shown, then on to the buttons.
    for (int page = m_tab.pageCount() - 1; page >= 0; --page)
        placeInTabOrderAfter(*m_tab.tabBar(), *m_tab.pageAt(page));
}

void SprintEdit::connectActions()
{
    m_button_go_url.setAction([this] { OpenWikiPage(); });
    // Only the user's choice recomputes: a loaded state keeps the stored figures.
    m_state.setChangeAction([this] { RecalculateVelocity(); });
}

Value SprintEdit::Add(const Value& productId)
{
    RecordEditor::AddSteps steps;
    // A sprint that is not saved yet has no stories to show.
    steps.fillLists = [this, productId] { showStories(productId, Value()); };
    steps.setDefaults = [this, productId] { setAddDefaults(productId); };
    return editor.add(steps);
}

void SprintEdit::setAddDefaults(const Value& productId)
{
    product_field.setData(productId);
    m_state.setData(SPRINT_PLANNING);
    // The planner's own calendar day, which may differ from the server's.
    m_date_start.setData(Clock::today());
    m_wiki_page_url.setData(QStringLiteral("http://"));
}

bool SprintEdit::Edit(const Value& sprintId)
{
    RecordEditor::EditSteps steps;
    steps.afterLoad = [this, sprintId] {
        loaded_state = m_state.getData();
        return showStories(product_field.getData(), sprintId);
    };
    return editor.edit(sprintId, steps);
}

bool SprintEdit::Accept()
{
    if (!editor.accept())
        return false;
    if (!editor.id().isNull())
        return true;
    if (m_state.getData() == Value(SPRINT_CLOSED)) {
        Prompt::warning(tr_("Newly created sprint can not be closed."));
        m_state.setFocus();
        return false;
    }
    return true;
}

bool SprintEdit::LoadData(const Value& sprintId)
{
    if (!editor.load(sprintId))
        return false;
    loaded_state = m_state.getData();
    return true;
}

void SprintEdit::Reload()
{
    if (editor.id().isNull())
        return;
    // The row is read again for the figures the story change left; what the user has
    // not touched is not written back at OK (another user may have changed the goal,
    // the dates, or the estimated velocity by a story save of theirs meanwhile).
    ctrls.rereadKeepingMarks([this] { LoadData(editor.id()); });
}

bool SprintEdit::Save()
{
    return editor.save();
}

bool SprintEdit::InsertData()
{
    return editor.insert();
}

bool SprintEdit::UpdateData()
{
    return editor.update();
}

bool SprintEdit::markStoriesPlanned()
{
    if (!static_cast<ValueControl&>(m_state).isModified() || m_state.getData() != Value(SPRINT_STARTED))
        return true;
    SqlCursor().execute(
        SqlUpdate(STORY).set(STORY_PLANNED, Value("1")).where(STORY_SPRINT_ID == editor.id()));
    return !errorRollback();
}

bool SprintEdit::stateStillAsLoaded()
{
    if (!static_cast<ValueControl&>(m_state).isModified() || loaded_state.isNull())
        return true;
    // Held until the commit, so the state read is the one this save replaces. The
    // figures that follow the state come along for the refusal below.
    const RecordBinding stateColumns = stateAndFigureColumns();
    SqlCursor cursor;
    cursor.execute(stateColumns.select(editor.id()).forNoKeyUpdate());
    std::vector<Value> stored;
    if (cursor.fetch())
        for (int i = 0; i < stateColumns.count(); ++i)
            stored.push_back(cursor.value(i));
    if (errorRollback(tr_("Error saving data.")))
        return false;
    // A row that is gone is the update's to report.
    if (stored.empty() || stored[0].isNull() || stored[0].toInt() == loaded_state.toInt())
        return true;
    session().rollback();
    // The dialog shows what the other user left, unmarked: the user sees the change,
    // and the next OK saves the rest of the input without undoing it.
    for (int i = 0; i < stateColumns.count(); ++i)
        stateColumns.control(i).setData(stored[static_cast<std::size_t>(i)]);
    stateColumns.clearModify();
    loaded_state = m_state.getData();
    Prompt::warning(tr_("Error saving data.") + QStringLiteral("&&")
        + tr_("The state of the sprint was changed by an other user, so nothing was saved."));
    return false;
}

RecordBinding SprintEdit::stateAndFigureColumns()
{
    RecordBinding columns(SPRINT, SPRINT_ID);
    columns(m_state, SPRINT_STATE)(m_estimated_velocity, SPRINT_ESTIMATED_VELOCITY)(
        m_focus_factor, SPRINT_FOCUS_FACTOR)(m_actual_velocity, SPRINT_ACTUAL_VELOCITY);
    return columns;
}

bool SprintEdit::SaveBeforeStoryChange()
{
    // Also with nothing changed the sprint must still be there: a story written into a
    // sprint deleted meanwhile would be in no sprint's backlog and not in the product's.
    if (!Accept() || !editor.saveBeforeDependents())
        return false;
    // The row now holds the state shown, whether the story change reads it again or not.
    loaded_state = m_state.getData();
    giveStoryListTheSprint();
    return true;
}

void SprintEdit::RecalculateVelocity()
{
    session().clearError();
    m_actual_velocity.setData(Value(NullDouble));
    m_focus_factor.setData(Value(NullDouble));
    const Value state = m_state.getData();
    if (state == Value(SPRINT_PLANNING))
        estimateFromDatabase();
    else if (state == Value(SPRINT_CLOSED))
        closeFigures();
}

void SprintEdit::estimateFromDatabase()
{
    // Unsaved, the sprint has no stories yet: the estimate stays as it is.
    if (editor.id().isNull())
        return;
    m_estimated_velocity.setData(
        SelectSingleValue(SqlSelect(sumOf(STORY_POINTS)).from(STORY).where(STORY_SPRINT_ID == editor.id())));
}

void SprintEdit::closeFigures()
{
    const double actual = doneStoryPoints();
    const Value manDays = m_man_days_available.getData();
    m_actual_velocity.setData(actual);
    m_focus_factor.setData(focusFactorOf(actual, manDays.isNull() ? 0.0 : manDays.toDouble()));
}

void SprintEdit::OpenWikiPage()
{
    const QString address = m_wiki_page_url.text();
    if (address.size() < ShortestAddress)
        return;
    switch (UrlLauncher::open(address)) {
    case UrlLauncher::Outcome::Launched:
        break;
    case UrlLauncher::Outcome::NotWebAddress:
        Prompt::warning(tr_("Only web page addresses starting with http:// or https:// are opened in the "
                            "web browser."));
        break;
    case UrlLauncher::Outcome::Failed:
        Prompt::warning(tr_("The web browser could not be started."));
        break;
    }
}

void SprintEdit::Serialize(SerialStream& stream)
{
    stream.version(1);
    serializeWindowPlacement(stream, *this);
    serializeStoryList(stream);
}
