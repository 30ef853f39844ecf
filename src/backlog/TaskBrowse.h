#pragma once

#include "common/MapConvert.h"
#include "common/WorkItemPanel.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlBool.h"

// The tasks of one story, inside the story editor. The editor binds the change
// gate so that its story is saved before any task is added, edited or deleted, and
// gives the list that story's id from the gate. Tasks are ordered by dragging:
// a drop writes the new importances at once, outside the gate, so a reorder stays
// even when the story dialog is cancelled afterwards. Every change of tasks rolls
// their hours up into the story in the same transaction.
class TaskBrowse : public WorkItemPanel {
    Q_OBJECT
public:
    explicit TaskBrowse(QWidget* parent = nullptr);
    ~TaskBrowse() override;

    // The story the next changes belong to; set by the host's gate.
    void SetStoryId(const mv::Value& storyId);
    const mv::Value& StoryId() const { return story_id; }

    // The tasks that meet the condition; false after a load error.
    using WorkItemPanel::LoadData;
    // The story's tasks; the story the changes belong to is not changed.
    bool LoadStoryTasks(const mv::Value& storyId);
    // The story's tasks once the gate has named the story, else the last condition.
    bool Reload() override;

protected:
    void reloadConverters() override;
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;
    bool finishDelete() override;

private:
    void SetupColumns();

    MapConvert login_map;
    mv::Value story_id;
};
