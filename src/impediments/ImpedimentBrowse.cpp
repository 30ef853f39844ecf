#include "impediments/ImpedimentBrowse.h"

#include "framework/serial/ListBlock.h"

ImpedimentBrowse::ImpedimentBrowse(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("impediment_list")); }

bool ImpedimentBrowse::Load(const mv::Value& productId)
{
    product_id = productId;
    return true;
}

bool ImpedimentBrowse::Accept() { return true; }

void ImpedimentBrowse::Serialize(mv::SerialStream& stream) { mv::serializeListBlock(stream, list_settings); }
