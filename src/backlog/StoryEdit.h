#pragma once

#include "backlog/TaskBrowse.h"
#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "common/TagDisplay.h"
#include "framework/core/Value.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/StoryEditLayout.h"

namespace mv {
class SerialStream;
}

// The dialog in which a story is added or edited. Besides its own row a save
// keeps three things in step inside the same transaction: the story's tag rows,
// the estimated velocity of a sprint still in planning, and, for a new story
// without a typed code, the product's next story code. The story's tasks are
// listed in its "Tasks" box; before the list changes a task the story is saved,
// so a task always has a story row to belong to.
class StoryEdit : public WithStoryEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit StoryEdit(QWidget* parent = nullptr);
    ~StoryEdit() override;

    // True hides State, Date Done and Planned Story (a story outside any sprint);
    // false leaves them shown.
    void HideSprintFields(bool hide);
    // The sprint Add gives the new story; Null unless set.
    void SetSprintId(const mv::Value& sprintId);

    // Runs the dialog on a new story of the product; the new STORY_ID, or Null when
    // nothing was saved.
    mv::Value Add(const mv::Value& productId, double importance);
    // Runs the dialog on an existing story; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, then the name check.
    bool accept() override;
    // The "StoryEdit" settings block (both directions).
    void Serialize(mv::SerialStream& stream);

    // The task list's gate: accepts and saves the story, then hands its id to the
    // list. False when the story cannot be saved (the user has been told why).
    bool BeforeTaskChange();
    // After a task change: reads the story again to show its new sum of task hours.
    void AfterTaskChange();

    // The story's id: Null while the story is new.
    const mv::Value& StoryId() const { return editor.id(); }

    // The story's tasks, shown in m_task_browse_parent.
    TaskBrowse task_list;
    // The controls bound to the STORY columns, in the column order of every
    // select and insert.
    mv::RecordBinding ctrls;

private:
    void SetupControls();
    void SetupTaskList();
    void BindRecord();
    void SetupLists(const mv::Value& productId);
    void LoadMilestones(const mv::Value& productId);
    void AddPointChoices();
    void SetAddDefaults(const mv::Value& productId, double importance);
    void OnStateChanged();
    // The tag button's action: the tag picker on the story's tags, which are saved
    // with the story.
    void PickTags();

    // Steps of the save transaction.
    // False when the story's sprint is gone (reported).
    bool HoldSprint();
    // False when the product has no next code to give (reported).
    bool DrawNextCode();
    void ForgetUndoneCode();
    bool SaveTagsAndVelocity();

    mv::EditInt product_field;
    mv::EditInt sprint_field;
    TagDisplay tag_display;
    mv::Value sprint_id;
    // Whether the code in m_code was drawn by the running insert rather than typed,
    // and whether that insert's row was written before the transaction was undone.
    bool code_drawn = false;
    bool insert_written = false;
    // Whether the running insert was refused before anything was drawn or sent,
    // because the story's sprint had been deleted.
    bool sprint_gone = false;
    RecordEditor editor { *this, ctrls };
};
