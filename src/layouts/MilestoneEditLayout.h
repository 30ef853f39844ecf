#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"

// The milestone editor's controls: the name across the top, the description
// filling the rest, the OK, Cancel and Help buttons at the bottom right.
const mv::LayoutTable& MilestoneEditLayoutTable();

struct MilestoneEditLayout__layid { };

template <class Base> class WithMilestoneEditLayout : public Base, public MilestoneEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditString m_name;
    mv::Label dv___2;
    mv::DocEdit m_description;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithMilestoneEditLayout()
    {
        mv::placeLayout(*this, MilestoneEditLayoutTable(),
            { &dv___0, &m_name, &dv___2, &m_description, &ok, &cancel, &m_help });
    }
};
