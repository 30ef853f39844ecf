#include "backlog/StoryBrowse.h"
#include "sprints/SprintEdit.h"

// The sprint's backlog page: the product's story list in its sprint view. Before
// the list changes a story it asks this dialog to save the sprint (the stories need
// a sprint row to point at); afterwards the row is read again, because a story's
// save may have recomputed the sprint's figures in the database.

void SprintEdit::setUpStoryList()
{
    story_list->InitSprintBacklog();
    story_list->before_change = [this] { return SaveBeforeStoryChange(); };
    story_list->after_change = [this] { Reload(); };
}

bool SprintEdit::showStories(const mv::Value& productId, const mv::Value& sprintId)
{
    return story_list->ShowSprintBacklog(productId, sprintId);
}

double SprintEdit::doneStoryPoints() const
{
    return story_list->DoneStoryPoints();
}

void SprintEdit::giveStoryListTheSprint()
{
    story_list->SetSprintId(editor.id());
}

void SprintEdit::serializeStoryList(mv::SerialStream& stream)
{
    story_list->Serialize(stream);
}
