#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DropList.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/LayoutTable.h"

#include <QWidget>

// The story filter above the story list: the mode, the place of its value control
// and "Show", inside a box captioned "Filter".
const mv::LayoutTable& StoryFilterLayoutTable();

struct StoryFilterLayout__layid { };

template <class Base> class WithStoryFilterLayout : public Base, public StoryFilterLayout__layid {
public:
    mv::LabelBox dv___0;
    mv::DropList m_filter_by;
    QWidget m_parent;
    mv::Button m_filter;

protected:
    WithStoryFilterLayout()
    {
        mv::placeLayout(*this, StoryFilterLayoutTable(), { &dv___0, &m_filter_by, &m_parent, &m_filter });
    }
};
