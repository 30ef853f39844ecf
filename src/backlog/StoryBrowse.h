#pragma once

#include "backlog/AffectedSprints.h"
#include "backlog/StoryBrowseColumns.h"
#include "backlog/StoryFilter.h"
#include "common/MapConvert.h"
#include "common/WorkItemPanel.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlSelect.h"
#include "framework/sql/SqlUpdate.h"
#include "framework/ui/Button.h"
#include "framework/ui/ElidingLabel.h"

#include <functional>
#include <vector>

namespace mv {
class ProgressWindow;
}
class QMenu;

// The list of stories, in one of three views chosen once by an Init call: the
// product backlog (the product's stories in no sprint), the sprint backlog (the
// stories of one sprint, inside the sprint editor) and all stories of a product.
// Each Show entry sets the view's sort; reloads keep whatever sort the list has
// and put the cursor back on the story it was on. Stories are added and edited
// through the story editor; a drop reorders them, written at once in a sprint
// backlog and on "Save Importances" (or the leave check) in the product backlog.
class StoryBrowse : public WorkItemPanel {
    Q_OBJECT
public:
    using View = StoryView;

    explicit StoryBrowse(QWidget* parent = nullptr);
    ~StoryBrowse() override;

    // Once, by the host's constructor.
    void InitProductBacklog();
    void InitSprintBacklog();
    void InitAllStories();

    // Set the view's sort, take the ids and load; false after a load error.
    bool ShowProductBacklog(const mv::Value& productId);
    bool ShowAllStories(const mv::Value& productId);
    bool ShowSprintBacklog(const mv::Value& productId, const mv::Value& sprintId);

    // Also gives the product to the filter.
    void SetProductId(const mv::Value& id);
    // The sprint editor gives the id of a sprint it has just saved.
    void SetSprintId(const mv::Value& id);

    // The filter above the list (product backlog and all stories) and the list's top edge.
    void ShowFilter(bool show);

    // The view's select of the list's indexes. It has no order (the list sorts
    // itself) except while all stories stand newest first: that is an order by the
    // key, which has no column to sort by.
    mv::SqlSelect BuildQuery() const;
    // Loads with the ids the last Show or SetSprintId gave, keeping the sort.
    bool LoadData();
    bool Reload() override { return LoadData(); }

    // The points of the rows whose state is "Done", selected or not.
    double DoneStoryPoints() const;
    void ShowSelectedPoints();

    void MenuBar(QMenu& menu);
    // The selected stories as cards in the report window (StoryCards).
    void PrintStoryCards();
    // The selected rows with the tags' names in place of their chips.
    void CopyToClipboard();
    void CopySelection() override { CopyToClipboard(); }
    bool Drag() override;

    View CurrentView() const { return view_mode; }
    const mv::Value& LoadedProduct() const { return product_id; }
    const mv::Value& SprintId() const { return sprint_id; }
    // Whether the rows stand newest first, the order no column of the list gives.
    bool IsNewestFirst() const;

    // The operations on the selected stories. Each asks the change gate first,
    // writes an order still pending from a drag, works in one transaction that
    // also recomputes the estimated velocity of every sprint it touched, and then
    // brings the list up to date and runs after_change.
    // Delete (the shared one) takes the stories with their tasks; rows leave the list
    // once committed.
    // Back to the product backlog, ahead of the stories already there.
    void UnsetSprint();
    // Into the sprint picked in the sprint picker.
    void SetSprint();
    // Copies with their tasks and tags, named "Clone of ..." and given the next codes.
    void CloneSelected();

    mv::Button m_button_set_sprint;
    mv::Button m_button_unset_sprint;
    mv::ElidingLabel m_label_story_points_selelected;
    StoryFilter story_filter;

protected:
    void reloadConverters() override;
    mv::SqlSelect loadSelect() const override { return BuildQuery(); }
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;
    bool savesImportancesAfterDrop() const override { return !sprint_id.isNull(); }
    // A pending order is written before the delete, so the rows that stay keep it.
    bool prepareDelete() override { return saveImportancesWhenPending(); }
    std::vector<std::string> deleteDependents(const mv::Value& key) override;
    bool startDelete() override;
    bool finishDelete() override;

private:
    void SetupColumns();
    void SortByImportance();
    mv::SqlBool ViewCondition() const;
    // Whether the select reads STORYTAG beside STORY: only while filtering by chosen tags.
    bool JoinsStoryTags() const;
    // A reload the filter asks for: an order dragged but not saved is written first.
    void ShowFiltered();
    void PlaceCursorAfterLoad(const mv::Value& rememberedKey);
    void SetUpSprintButtons();

    // Asks the gate, insists on a selection and writes a pending order; false to stop.
    bool ReadyForSelectedStories();
    // Inside the operation's transaction; false when a step has reported and rolled back.
    bool MoveToProductBacklog();
    bool MoveToSprint(const mv::Value& sprintId);
    // One update per selected story, pipelined, with each story's former sprint
    // added to the affected ones, which are then recomputed.
    bool UpdateSelectedStories(const QString& progressText, AffectedSprints& affected,
        const std::function<mv::SqlUpdate(const mv::Value& key)>& update);
    // The STORY_ID of the last clone, or Null when cloning failed (reported and
    // rolled back). Clones in groups of stories, a few round trips per group.
    mv::Value CloneStories(const std::vector<mv::Value>& ids, mv::ProgressWindow& progress);
    // One story at a time: the new STORY_ID, or Null when the clone failed
    // (reported and rolled back).
    mv::Value CloneStory(const mv::Value& id);
    // Commits the moves or clones with the error text, then reloads; false when not committed.
    bool CommitAndReload(const QString& errorText);

    View view_mode = View::None;
    mv::Value sprint_id;
    mv::Value product_id;
    MapConvert milestone_map;
    MapConvert login_map;
    MapConvert sprint_map;
    // The sprints a running delete recomputes once the stories are gone.
    AffectedSprints m_sprintsOfDeleted;
};
