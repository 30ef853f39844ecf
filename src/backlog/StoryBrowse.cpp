#include "backlog/StoryBrowse.h"

StoryBrowse::StoryBrowse(QWidget* parent) : QWidget(parent) {}

void StoryBrowse::InitProductBacklog() { view = View::ProductBacklog; }

void StoryBrowse::InitAllStories() { view = View::AllStories; }

bool StoryBrowse::ShowProductBacklog(const mv::Value& productId)
{
    product_id = productId;
    return true;
}

bool StoryBrowse::ShowAllStories(const mv::Value& productId)
{
    product_id = productId;
    return true;
}

bool StoryBrowse::Accept() { return true; }
