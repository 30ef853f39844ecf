#include "sprints/SprintBrowse.h"

SprintBrowse::SprintBrowse(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sprint_list")); }

bool SprintBrowse::LoadData(const mv::Value& productId)
{
    product_id = productId;
    return true;
}
