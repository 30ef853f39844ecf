#include "sprints/SprintBrowse.h"

#include "framework/serial/ListBlock.h"

SprintBrowse::SprintBrowse(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sprint_list")); }

bool SprintBrowse::LoadData(const mv::Value& productId)
{
    product_id = productId;
    return true;
}

void SprintBrowse::Serialize(mv::SerialStream& stream) { mv::serializeListBlock(stream, list_settings); }
