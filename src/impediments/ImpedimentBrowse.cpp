#include "impediments/ImpedimentBrowse.h"

ImpedimentBrowse::ImpedimentBrowse(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("impediment_list")); }

bool ImpedimentBrowse::Load(const mv::Value& productId)
{
    product_id = productId;
    return true;
}

bool ImpedimentBrowse::Accept() { return true; }
