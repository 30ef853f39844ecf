#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"

// The product editor's controls: the name and the story id prefix side by side at
// the top, the description filling the rest, the OK, Cancel and Help buttons at the
// bottom right.
const mv::LayoutTable& ProductEditLayoutTable();

struct ProductEditLayout__layid { };

template <class Base> class WithProductEditLayout : public Base, public ProductEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditString m_name;
    mv::Label dv___2;
    mv::EditString m_code_prefix;
    mv::Label dv___4;
    mv::DocEdit m_description;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithProductEditLayout()
    {
        mv::placeLayout(*this, ProductEditLayoutTable(),
            { &dv___0, &m_name, &dv___2, &m_code_prefix, &dv___4, &m_description, &ok, &cancel, &m_help });
    }
};
