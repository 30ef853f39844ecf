#include "backlog/StoryBrowse.h"

#include "framework/serial/ListBlock.h"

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

void StoryBrowse::Serialize(mv::SerialStream& stream) { mv::serializeListBlock(stream, list_settings); }
