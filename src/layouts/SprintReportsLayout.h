#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/TabControl.h"

// The sprint reports dialog: the report tabs over the whole window, "Close" and
// "Help" at the bottom right.
const mv::LayoutTable& SprintReportsLayoutTable();

struct SprintReportsLayout__layid { };

template <class Base> class WithSprintReportsLayout : public Base, public SprintReportsLayout__layid {
public:
    mv::TabControl m_tab;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithSprintReportsLayout()
    {
        mv::placeLayout(*this, SprintReportsLayoutTable(), { &m_tab, &cancel, &m_help });
    }
};
