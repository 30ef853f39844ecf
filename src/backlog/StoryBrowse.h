#pragma once

#include "backlog/StoryBrowseColumns.h"
#include "common/MapConvert.h"
#include "common/WorkItemPanel.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlSelect.h"
#include "framework/ui/Label.h"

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

    void SetProductId(const mv::Value& id);
    // The sprint editor gives the id of a sprint it has just saved.
    void SetSprintId(const mv::Value& id);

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

    mv::Label m_label_story_points_selelected;

protected:
    void reloadConverters() override;
    mv::SqlSelect loadSelect() const override { return BuildQuery(); }
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;
    bool savesImportancesAfterDrop() const override { return !sprint_id.isNull(); }

private:
    void SetupColumns();
    void SortByImportance();
    mv::SqlBool ViewCondition() const;
    void PlaceCursorAfterLoad(const mv::Value& rememberedKey);

    View view_mode = View::None;
    mv::Value sprint_id;
    mv::Value product_id;
    MapConvert milestone_map;
    MapConvert login_map;
    MapConvert sprint_map;
};
