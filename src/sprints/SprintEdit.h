#pragma once

#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/SprintEditLayout.h"

class StoryBrowse;

namespace mv {
class SerialStream;
}

// The modal dialog in which a sprint of a product is added or edited, with the
// sprint's backlog on the "Stories" page and its notes on the "Notes" page.
// One object serves one Add or one Edit.
class SprintEdit : public WithSprintEditLayout<DataWindow> {
    Q_OBJECT
public:
    // Sprint states as the SPRINT_STATE column keeps them.
    enum SprintState { SPRINT_PLANNING = 0, SPRINT_STARTED = 1, SPRINT_CLOSED = 2 };

    explicit SprintEdit(QWidget* parent = nullptr);
    ~SprintEdit() override;

    // Runs the dialog on a new sprint of the product; the id of the saved sprint
    // (also when the story list's gate saved it and the user then cancelled), or
    // Null when none was saved.
    mv::Value Add(const mv::Value& productId);
    // Runs the dialog on the sprint; true when the user's OK saved it. False does not
    // mean nothing was written: the story list's gate may have saved the sprint.
    bool Edit(const mv::Value& sprintId);

    // The window's controls (the story list's leave check among them), the name,
    // and no new sprint that is closed already.
    bool Accept();
    bool accept() override { return Accept(); }
    bool LoadData(const mv::Value& sprintId);
    // Reads the sprint row again, so figures a story change recomputed show.
    void Reload();
    bool Save();
    bool InsertData();
    bool UpdateData();
    // Asked by the story list before each change of its stories: the sprint must be
    // valid and saved first, so the stories have a sprint row to point at.
    bool SaveBeforeStoryChange();
    // After the user chose a state: the figures that state owns.
    void RecalculateVelocity();
    void OpenWikiPage();

    // The settings block "SprintEdit": placement and the story list's layout.
    void Serialize(mv::SerialStream& stream);

    // Null while the sprint is not in the database.
    const mv::Value& SprintId() const { return editor.id(); }
    StoryBrowse& StoryList() { return *story_list; }
    mv::DocEdit& Notes() { return notes; }
    const mv::RecordBinding& Binding() const { return ctrls; }

private:
    void bindColumns();
    // The computed figures read as the sprint list shows them.
    void showFiguresAsTheListDoes();
    void buildPages();
    void connectActions();
    void setAddDefaults(const mv::Value& productId);
    // Another user may have started, closed or reopened the sprint while this dialog
    // was open: a state chosen here would undo that (and a start would mark planned
    // the stories added to the running sprint). False when it was (reported); the
    // dialog then shows the state and its figures as the row holds them.
    bool stateStillAsLoaded();
    // The state and the figures a chosen state recomputes.
    mv::RecordBinding stateAndFigureColumns();
    // Stories in the sprint become planned when it is saved as started.
    bool markStoriesPlanned();
    void estimateFromDatabase();
    void closeFigures();

    // The story list is reached only through these, so its wiring lives in one place.
    void setUpStoryList();
    bool showStories(const mv::Value& productId, const mv::Value& sprintId);
    double doneStoryPoints() const;
    void giveStoryListTheSprint();
    void serializeStoryList(mv::SerialStream& stream);

    mv::EditInt product_field;
    mv::RecordBinding ctrls;
    StoryBrowse* story_list = nullptr;
    mv::DocEdit notes;
    RecordEditor editor;
    // The state as last read from the row; Null for a sprint not saved yet.
    mv::Value loaded_state;
};
