#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/TaskEditLayout.h"

namespace mv {
class SerialStream;
}

// The dialog in which a task of a story is added or edited. Every save recomputes
// the story's sum of task hours in the same transaction, so the story never shows
// a sum its tasks do not add up to.
class TaskEdit : public WithTaskEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit TaskEdit(QWidget* parent = nullptr);
    ~TaskEdit() override;

    // The story Add gives the new task.
    void SetStoryId(const mv::Value& storyId);

    // Runs the dialog on a new task with the importance; the new TASK_ID, or Null
    // when nothing was saved.
    mv::Value Add(double importance);
    // Runs the dialog on an existing task; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check (the hours' minimum among them), then the name check.
    bool accept() override;
    // The "TaskEdit" settings block (both directions).
    void Serialize(mv::SerialStream& stream);

    // The task's id: Null while the task is new.
    const mv::Value& TaskId() const { return editor.id(); }

    // The controls bound to the TASK columns, in the column order of every select,
    // insert and update.
    mv::RecordBinding ctrls;
    // The header: the code and name of the task's story, read only.
    mv::RecordBinding story_ctrls;

private:
    void SetupControls();
    void BindRecord();
    void FillLists();
    void LoadStoryHeader(const mv::Value& storyId);
    bool HoldStory();
    void SetAddDefaults(double importance);
    void OnStateChanged();

    mv::EditInt story_field;
    mv::Value story_id;
    RecordEditor editor { *this, ctrls };
};
