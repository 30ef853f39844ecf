#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"

// The tag editor's controls: the name across the top, the ink and paper colour
// buttons below it at the left, the OK, Cancel and Help buttons at the bottom right.
const mv::LayoutTable& TagEditLayoutTable();

struct TagEditLayout__layid { };

template <class Base> class WithTagEditLayout : public Base, public TagEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditString m_name;
    mv::Label dv___2;
    mv::ColorButton m_ink;
    mv::Label dv___4;
    mv::ColorButton m_paper;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithTagEditLayout()
    {
        mv::placeLayout(*this, TagEditLayoutTable(),
            { &dv___0, &m_name, &dv___2, &m_ink, &dv___4, &m_paper, &ok, &cancel, &m_help });
    }
};
