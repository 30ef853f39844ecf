/*
 * The story list panel, built on WorkItemPanel: it supplies the panel's texts and sizes, adds the
 * sprint buttons, the selected-points label and the story filter, and decides for each view which
 * rows are read and in what order. An Init call fixes the view mode and its columns. A Show call
 * then sets the sort, the ids and whether the filter shows, and loads through LoadData. LoadData
 * hands the view's condition to WorkItemPanel::LoadData and then puts the cursor back. BuildQuery,
 * reloadConverters, editRecord and addRecord are the overrides of the shared panel, the last two
 * opening the story editor.
 */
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

// The shared panel's settings for stories: the table, key and importance column it reorders by,
// its message texts and the geometry of its row of buttons.
WorkItemFeatures storyFeatures()
{
    WorkItemFeatures features;
    features.table = STORY;
    features.key = STORY_ID;
    features.importance = STORY_IMPORTANCE;
    // No default sort: the Show entries set the view's sort and reloads keep the user's.
    features.changeGate = true;
    features.dragRefusalText
        = tr_("Click to Importance column header to reorder stories using Drag and Drop.");
    features.saveImportancesErrorText = tr_("Error saving importances to database.");
    features.cancelSavingRollsBack = true;
    features.leaveCheckText = tr_(
        "Story Importances (ordering) have been changed.&&Do you want to save story importances in backlog?");
    features.copyItemText = tr_("Copy selected stories to clipboard");
    features.deleteErrorText = tr_("Error deleting selected records");
    // The count of stories that could not be deleted picks the text: 1 gives the singular
    // sentence, 3 gives "3 selected stories, cannot be deleted."
    features.deleteLeftoverText = [](int leftover) {
        if (leftover == 1)
            return tr_("Selected story, cannot be deleted.");
        return mv::fillFormat(tr_("%d selected stories, cannot be deleted."), { QString::number(leftover) });
    };
    // Save Importances starts at 460, right where the sprint buttons end: they are placed at 252
    // and 356, each 104 wide, and 356 + 104 = 460.
    features.saveImportancesX = 460;
    features.saveImportancesWidth = 104;
    features.designSize = { 784, 372 };
    return features;
}

// TAG_ID -> TAG_NAME of the product's tags, for the clipboard text of the "Tags" column.
void loadTagNames(ConvertTagToText& names, const mv::Value& productId)
{
    mv::SqlCursor cursor;
    // When the select fails, the map keeps only what it already held and the copy goes on without
    // the missing names.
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
    // Anchored 2 from the right edge and 5 from the bottom, 206 wide and 19 high, so it follows
    // the panel's lower right corner when the panel is resized.
    panelLayout().addControl(
        &m_label_story_points_selelected, { mv::fromRight(2, 206), mv::fromBottom(5, 19) });
    SetUpSprintButtons();
    // "Save Importances" was made with the shared row, before the sprint buttons; Tab
    // follows the row as it reads, left to right.
    QWidget::setTabOrder(&m_button_unset_sprint, m_save_importances);
    // In a panel narrower than its layout the label would come over the buttons.
    panelLayout().keepRightOf(&m_label_story_points_selelected, rowButtons());
    // Stretched across the top with 4 of margin on each side and 54 high. It stays hidden until a
    // Show entry calls ShowFilter(true).
    panelLayout().addControl(&story_filter, { mv::stretched(4, 4), mv::fromTop(0, 54) });
    story_filter.hide();
    story_filter.WhenShow = [this] { ShowFiltered(); };
    m_array.setContextMenuBuilder([this](QMenu& menu) { MenuBar(menu); });
    // Every cursor move or selection change recomputes the points label.
    m_array.setOnCursorOrSelection([this] { ShowSelectedPoints(); });
}

StoryBrowse::~StoryBrowse() = default;

void StoryBrowse::SetUpSprintButtons()
{
    m_button_set_sprint.setText(tr_("Set Sprint..."));
    m_button_set_sprint.setToolTip(tr_("Move selected stories to a sprint"));
    m_button_unset_sprint.setText(tr_("Unset Sprint"));
    m_button_unset_sprint.setToolTip(tr_("Move selected stories back to Product Backlog"));
    placeRowButton(&m_button_set_sprint, 252, 104);
    placeRowButton(&m_button_unset_sprint, 356, 104);
    m_button_set_sprint.setAction([this] { SetSprint(); });
    m_button_unset_sprint.setAction([this] { UnsetSprint(); });
}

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
    // The three maps are passed by reference: reloadConverters refills the same members, so the
    // columns show the new names without being set up again.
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
    ShowFilter(true);
    // Stories in the product backlog have no sprint to leave. MenuBar checks isHidden, so the menu
    // leaves this entry out as well.
    m_button_unset_sprint.hide();
    return LoadData();
}

bool StoryBrowse::ShowAllStories(const mv::Value& productId)
{
    // Newest first: an order by the key, which no column shows, so no header is marked.
    m_array.clearSort();
    SetProductId(productId);
    ShowFilter(true);
    return LoadData();
}

bool StoryBrowse::ShowSprintBacklog(const mv::Value& productId, const mv::Value& sprintId)
{
    SortByImportance();
    SetProductId(productId);
    SetSprintId(sprintId);
    ShowFilter(false);
    // The menu builds its entries from the buttons' texts, so in a sprint backlog it reads "Move
    // to sprint..." and "Remove from sprint" too.
    m_button_set_sprint.setText(tr_("Move to sprint..."));
    m_button_set_sprint.setToolTip(tr_("Move selected stories to an other sprint"));
    m_button_unset_sprint.setText(tr_("Remove from sprint"));
    m_button_unset_sprint.setToolTip(tr_("Move selected stories back to Product Backlog"));
    return LoadData();
}

void StoryBrowse::SetProductId(const mv::Value& id)
{
    product_id = id;
    story_filter.SetProductId(id);
}

void StoryBrowse::ShowFilter(bool show)
{
    story_filter.setVisible(show);
    // 58 is the filter's 54 plus its 4 of top margin, so the list starts below the filter. Without
    // the filter only the 4 of margin remains.
    setListTopMargin(show ? 58 : 4);
}

void StoryBrowse::ShowFiltered()
{
    saveImportancesWhenPending();
    LoadData();
}

void StoryBrowse::SetSprintId(const mv::Value& id)
{
    sprint_id = id;
}

bool StoryBrowse::IsNewestFirst() const
{
    // True only in the all-stories view with no sort column (sortColumn below 0), the state
    // ShowAllStories leaves. A click on any header sets a column and ends it.
    return view_mode == View::AllStories && m_array.sortColumn() < 0;
}

mv::SqlBool StoryBrowse::ViewCondition() const
{
    const mv::SqlBool ofProduct = STORY_PRODUCT_ID == product_id;
    switch (view_mode) {
    case View::ProductBacklog:
        // Product backlog rows have a Null sprint. A sprint backlog never reaches this with a Null
        // sprint_id, because LoadData returns before loading.
        return ofProduct && mv::isNull(STORY_SPRINT_ID);
    case View::SprintBacklog:
        return ofProduct && STORY_SPRINT_ID == sprint_id;
    case View::AllStories:
    case View::None:
        break;
    }
    return ofProduct;
}

bool StoryBrowse::JoinsStoryTags() const
{
    // The join is needed only in views that show the filter, in its tags mode, and once a tag is
    // chosen. Otherwise STORY is read alone.
    return view_mode != View::SprintBacklog && story_filter.GetFilterBy() == StoryFilter::ByTags
        && story_filter.HasValue();
}

mv::SqlSelect StoryBrowse::BuildQuery() const
{
    // DISTINCT would only matter for a join that repeats stories; on STORY alone it
    // would make the server compare every row of a large backlog for nothing.
    const bool joins = JoinsStoryTags();
    mv::SqlSelect select(joins ? distinct(ArrayColumns(m_array)) : ArrayColumns(m_array));
    if (joins)
        select.from(STORYTAG, STORY);
    else
        select.from(STORY);
    const mv::SqlBool filter
        = view_mode == View::SprintBacklog ? mv::SqlBool::trueCondition() : story_filter.GetWhere();
    select.where(filter && ViewCondition());
    if (IsNewestFirst())
        select.orderBy(mv::desc(STORY_ID));
    return select;
}

void StoryBrowse::reloadConverters()
{
    // Tags and milestones belong to the product; logins are read without a product condition. The
    // sprint names are loaded only in all stories, the one view where the sprint is a shown
    // column.
    LoadProductTags(GetTagDisplay(), product_id);
    LoadMilestoneMap(milestone_map, product_id);
    LoadLoginMap(login_map);
    if (view_mode == View::AllStories)
        LoadSprintMap(sprint_map, product_id);
}

bool StoryBrowse::LoadData()
{
    // The key is read before the load moves the cursor. It is Null when the list has no cursor.
    const mv::Value remembered = m_array.hasCursor() ? m_array.key(m_array.cursorRow()) : mv::Value();
    if (view_mode == View::SprintBacklog && sprint_id.isNull()) {
        // A sprint not saved yet has no stories to ask for.
        reloadConverters();
        m_array.clear();
        // An empty list has no order to save.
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
    // With no remembered story, or no rows, the cursor the load placed is kept.
    if (rememberedKey.isNull() || m_array.rowCount() == 0)
        return;
    m_array.setCursorRow(m_array.findRow(rememberedKey));
    // The load put the cursor on the first row; with the story gone that row must not
    // stay selected either, or the next operation would act on a story nobody chose.
    if (!m_array.hasCursor())
        m_array.clearSelection();
}

double StoryBrowse::DoneStoryPoints() const
{
    constexpr int Done = 2;
    double sum = 0;
    // Sums over every loaded row, not the selection. Rows with a Null state or Null points add
    // nothing: for example, a Done row of 3 points, a Done row without points and an unfinished
    // row of 5 give 3.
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
    // An empty selection gives a sum of 0 with a count of 0. Rows without points count toward the
    // number but add nothing to the sum.
    const std::vector<int> selected = m_array.selectedRows();
    const mv::ListModel& model = m_array.listModel();
    const int pointsIndex = model.indexOf(STORY_POINTS);
    double sum = 0;
    for (int row : selected)
        if (const mv::Value& points = model.value(row, pointsIndex); !points.isNull())
            sum += points.toDouble();
    m_label_story_points_selelected.setText(SelectedPointsText(sum, static_cast<int>(selected.size())));
}

void StoryBrowse::MenuBar(QMenu& menu)
{
    const bool hasCursor = m_array.hasCursor();
    // Add needs nothing. Edit, Delete, Clone and the sprint entries need a cursor row.
    addMenuItem(menu, tr_("Add"), QKeySequence(Qt::Key_Insert), true, [this] { Add(); });
    addMenuItem(menu, tr_("Edit"), QKeySequence(Qt::Key_F2), hasCursor, [this] { Edit(); });
    addMenuItem(menu, tr_("Delete\tDelete"), QKeySequence(Qt::Key_Delete), hasCursor, [this] { Delete(); });
    menu.addSeparator();
    addMenuItem(menu, tr_("Clone"), QKeySequence(), hasCursor, [this] { CloneSelected(); });
    // The sprint entries appear only while stories are selected.
    if (m_array.selectedCount() > 0) {
        menu.addSeparator();
        addMenuItem(menu, m_button_set_sprint.text(), QKeySequence(), hasCursor, [this] { SetSprint(); });
        if (!m_button_unset_sprint.isHidden())
            addMenuItem(
                menu, m_button_unset_sprint.text(), QKeySequence(), hasCursor, [this] { UnsetSprint(); });
        menu.addSeparator();
    }
    if (m_array.selectedCount() > 0) {
        addMenuItem(menu, features().copyItemText, QKeySequence(Qt::CTRL | Qt::Key_C), true,
            [this] { CopyToClipboard(); });
        addMenuItem(menu, tr_("Print selected stories"), QKeySequence(Qt::CTRL | Qt::Key_P), true,
            [this] { PrintStoryCards(); });
    }
    // The visible-columns submenu is added in every case.
    VisibleColumnsMenu(*menu.addMenu(tr_("Visible Columns")));
}

void StoryBrowse::CopyToClipboard()
{
    // The map is filled anew for each copy, so tags renamed since the last load are copied with
    // their current names.
    ConvertTagToText tagNames;
    loadTagNames(tagNames, product_id);
    mv::ListModel& model = m_array.listModel();
    const int tags = model.columnOf(STORY_TAG_IDS);
    // The screen converter is kept by value so it can be put back after the copy.
    const mv::ListConverter shown = model.column(tags).converter;
    model.setColumnConverter(tags, ToConverter(tagNames));
    ::CopyToClipboard(m_array, true);
    // The chips stay on screen; only the copy reads the names this way.
    model.setColumnConverter(tags, shown);
}

bool StoryBrowse::Drag()
{
    // All stories may stand newest first or in any column's order, so a drop there has no
    // importance order to renumber.
    if (view_mode == View::AllStories) {
        mv::Prompt::warning(tr_("Drag and Drop is not allowed here.&&Try it in Product or Sprint Backlog."));
        return false;
    }
    // The shared checks run before the filter check, so their refusal message is the one shown.
    if (!WorkItemPanel::Drag())
        return false;
    // Whether or not it holds a value: a renumbering of the shown rows alone would
    // make a mess of the stories the filter hides.
    if (story_filter.GetFilterBy() != StoryFilter::AllStories) {
        mv::Prompt::warning(tr_("Can not Drag when filter is active. Change importances directly instead."));
        return false;
    }
    return true;
}

bool StoryBrowse::editRecord(const mv::Value& key)
{
    StoryEdit editor(this);
    // The sprint fields show only for a story whose row has a sprint, using the hidden
    // STORY_SPRINT_ID index.
    editor.HideSprintFields(m_array.get(m_array.findRow(key), STORY_SPRINT_ID).isNull());
    return editor.Edit(key);
}

mv::Value StoryBrowse::addRecord(double importance)
{
    StoryEdit editor(this);
    // With a Null sprint_id (the product backlog) the new story is added without a sprint and the
    // sprint fields are hidden. In a saved sprint's backlog it is added into that sprint.
    editor.HideSprintFields(sprint_id.isNull());
    editor.SetSprintId(sprint_id);
    return editor.Add(product_id, importance);
}
