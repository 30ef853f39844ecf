#include "backlog/StoryBrowse.h"

#include "backlog/StoryBrowsePoints.h"
#include "backlog/StoryEdit.h"
#include "common/ConvertTagToText.h"
#include "common/ListHelpers.h"
#include "common/LookupLoaders.h"
#include "common/TagDisplay.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/SqlCursor.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Prompt.h"

#include <QMenu>

using mv::tr_;

namespace {

WorkItemFeatures storyFeatures()
{
    WorkItemFeatures features;
    features.table = STORY;
    features.key = STORY_ID;
    features.importance = STORY_IMPORTANCE;
    // No default sort: the Show entries set the view's sort and reloads keep the user's.
    features.changeGate = true;
    features.dragRefusalText = tr_("Click to Importance column header to reorder stories using Drag and Drop.");
    features.saveImportancesErrorText = tr_("Error saving importances to database.");
    features.cancelSavingRollsBack = true;
    features.leaveCheckText
        = tr_("Story Importances (ordering) have been changed.&&Do you want to save story importances in backlog?");
    features.copyItemText = tr_("Copy selected stories to clipboard");
    features.saveImportancesX = 460;
    features.saveImportancesWidth = 104;
    features.designSize = { 784, 372 };
    return features;
}

// TAG_ID -> TAG_NAME of the product's tags, for the clipboard text of the "Tags" column.
void loadTagNames(ConvertTagToText& names, const mv::Value& productId)
{
    mv::SqlCursor cursor;
    if (!cursor.execute(mv::SqlSelect(TAG_ID, TAG_NAME).from(TAG).where(TAG_PRODUCT_ID == productId)))
        return;
    while (cursor.fetch())
        names.Add(cursor.value(0), cursor.value(1));
}

} // namespace

StoryBrowse::StoryBrowse(QWidget* parent)
    : WorkItemPanel(storyFeatures(), parent)
    , m_label_story_points_selelected(tr_("Story points selected: ??"))
{
    m_label_story_points_selelected.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panelLayout().addControl(&m_label_story_points_selelected, { mv::fromRight(2, 206), mv::fromBottom(5, 19) });
    // Deleting a story must take its tasks along; until the list does that itself it
    // offers no delete at all, neither the button nor the menu item and its key.
    m_button_delete.hide();
    m_array.setContextMenuBuilder([this](QMenu& menu) { MenuBar(menu); });
    m_array.setOnCursorOrSelection([this] { ShowSelectedPoints(); });
}

StoryBrowse::~StoryBrowse() = default;

void StoryBrowse::InitProductBacklog()
{
    view_mode = View::ProductBacklog;
    SetupColumns();
}

void StoryBrowse::InitSprintBacklog()
{
    view_mode = View::SprintBacklog;
    SetupColumns();
}

void StoryBrowse::InitAllStories()
{
    view_mode = View::AllStories;
    SetupColumns();
}

void StoryBrowse::SetupColumns()
{
    SetupStoryColumns(m_array, view_mode, { sprint_map, login_map, milestone_map });
}

void StoryBrowse::SortByImportance()
{
    m_array.sortBy(m_array.listModel().columnOf(STORY_IMPORTANCE), true);
}

bool StoryBrowse::ShowProductBacklog(const mv::Value& productId)
{
    SortByImportance();
    SetProductId(productId);
    return LoadData();
}

bool StoryBrowse::ShowAllStories(const mv::Value& productId)
{
    // Newest first: an order by the key, which no column shows, so no header is marked.
    m_array.clearSort();
    SetProductId(productId);
    return LoadData();
}

bool StoryBrowse::ShowSprintBacklog(const mv::Value& productId, const mv::Value& sprintId)
{
    SortByImportance();
    SetProductId(productId);
    SetSprintId(sprintId);
    return LoadData();
}

void StoryBrowse::SetProductId(const mv::Value& id)
{
    product_id = id;
}

void StoryBrowse::SetSprintId(const mv::Value& id)
{
    sprint_id = id;
}

bool StoryBrowse::IsNewestFirst() const
{
    return view_mode == View::AllStories && m_array.sortColumn() < 0;
}

mv::SqlBool StoryBrowse::ViewCondition() const
{
    const mv::SqlBool ofProduct = STORY_PRODUCT_ID == product_id;
    switch (view_mode) {
    case View::ProductBacklog:
        return ofProduct && mv::isNull(STORY_SPRINT_ID);
    case View::SprintBacklog:
        return ofProduct && STORY_SPRINT_ID == sprint_id;
    case View::AllStories:
    case View::None:
        break;
    }
    return ofProduct;
}

mv::SqlSelect StoryBrowse::BuildQuery() const
{
    // DISTINCT would only matter for a join that repeats stories; on STORY alone it
    // would make the server compare every row of a large backlog for nothing.
    mv::SqlSelect select(ArrayColumns(m_array));
    select.from(STORY).where(ViewCondition());
    if (IsNewestFirst())
        select.orderBy(mv::desc(STORY_ID));
    return select;
}

void StoryBrowse::reloadConverters()
{
    LoadProductTags(GetTagDisplay(), product_id);
    LoadMilestoneMap(milestone_map, product_id);
    LoadLoginMap(login_map);
    if (view_mode == View::AllStories)
        LoadSprintMap(sprint_map, product_id);
}

bool StoryBrowse::LoadData()
{
    const mv::Value remembered = m_array.hasCursor() ? m_array.key(m_array.cursorRow()) : mv::Value();
    if (view_mode == View::SprintBacklog && sprint_id.isNull()) {
        // A sprint not saved yet has no stories to ask for.
        reloadConverters();
        m_array.clear();
        m_save_importances->setEnabled(false);
        return true;
    }
    if (!WorkItemPanel::LoadData(ViewCondition()))
        return false;
    PlaceCursorAfterLoad(remembered);
    return true;
}

void StoryBrowse::PlaceCursorAfterLoad(const mv::Value& rememberedKey)
{
    if (rememberedKey.isNull() || m_array.rowCount() == 0)
        return;
    if (const int row = m_array.findRow(rememberedKey); row >= 0)
        m_array.setCursorRow(row);
    else
        m_array.clearCursor();
}

double StoryBrowse::DoneStoryPoints() const
{
    constexpr int Done = 2;
    double sum = 0;
    for (int row = 0; row < m_array.rowCount(); ++row) {
        const mv::Value state = m_array.get(row, STORY_STATE);
        const mv::Value points = m_array.get(row, STORY_POINTS);
        if (!state.isNull() && state.toInt() == Done && !points.isNull())
            sum += points.toDouble();
    }
    return sum;
}

void StoryBrowse::ShowSelectedPoints()
{
    const std::vector<int> selected = m_array.selectedRows();
    double sum = 0;
    for (int row : selected)
        if (const mv::Value points = m_array.get(row, STORY_POINTS); !points.isNull())
            sum += points.toDouble();
    m_label_story_points_selelected.setText(SelectedPointsText(sum, static_cast<int>(selected.size())));
}

void StoryBrowse::MenuBar(QMenu& menu)
{
    const bool hasCursor = m_array.hasCursor();
    addMenuItem(menu, tr_("Add"), QKeySequence(Qt::Key_Insert), true, [this] { Add(); });
    addMenuItem(menu, tr_("Edit"), QKeySequence(Qt::Key_F2), hasCursor, [this] { Edit(); });
    menu.addSeparator();
    if (m_array.selectedCount() > 0) {
        addMenuItem(menu, features().copyItemText, QKeySequence(Qt::CTRL | Qt::Key_C), true, [this] { CopyToClipboard(); });
        addMenuItem(menu, tr_("Print selected stories"), QKeySequence(Qt::CTRL | Qt::Key_P), true, [this] { PrintStoryCards(); });
    }
    VisibleColumnsMenu(*menu.addMenu(tr_("Visible Columns")));
}

void StoryBrowse::CopyToClipboard()
{
    ConvertTagToText tagNames;
    loadTagNames(tagNames, product_id);
    mv::ListModel& model = m_array.listModel();
    const int tags = model.columnOf(STORY_TAG_IDS);
    model.setColumnConverter(tags, ToConverter(tagNames));
    ::CopyToClipboard(m_array, true);
    // The chips stay on screen; only the copy reads the names.
    model.setColumnConverter(tags, {});
}

bool StoryBrowse::Drag()
{
    if (view_mode == View::AllStories) {
        mv::Prompt::warning(tr_("Drag and Drop is not allowed here.&&Try it in Product or Sprint Backlog."));
        return false;
    }
    return WorkItemPanel::Drag();
}

bool StoryBrowse::editRecord(const mv::Value& key)
{
    StoryEdit editor(this);
    editor.HideSprintFields(m_array.get(m_array.findRow(key), STORY_SPRINT_ID).isNull());
    return editor.Edit(key);
}

mv::Value StoryBrowse::addRecord(double importance)
{
    StoryEdit editor(this);
    editor.HideSprintFields(sprint_id.isNull());
    editor.SetSprintId(sprint_id);
    return editor.Add(product_id, importance);
}
