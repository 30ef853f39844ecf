#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/LayoutTable.h"

#include <QWidget>

// The sprint picker: the hosted sprint list over the whole window, "Ok", "Cancel"
// and "Help" at the bottom right.
const mv::LayoutTable& SprintBrowseDlgLayoutTable();

struct SprintBrowseDlgLayout__layid { };

template <class Base> class WithSprintBrowseDlgLayout : public Base, public SprintBrowseDlgLayout__layid {
public:
    QWidget m_browse_parent;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithSprintBrowseDlgLayout()
    {
        mv::placeLayout(*this, SprintBrowseDlgLayoutTable(), { &m_browse_parent, &ok, &cancel, &m_help });
    }
};
