#include "backlog/StoryBrowse.h"

#include "backlog/StoryCards.h"

// Printing only reads: it does not pass the change gate.
void StoryBrowse::PrintStoryCards()
{
    QList<mv::Value> storyIds;
    for (int row : m_array.selectedRows())
        storyIds.append(m_array.key(row));
    StoryCards::Print(storyIds, product_id, this);
}
