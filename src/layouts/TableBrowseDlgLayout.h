#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/list/ListControl.h"

// The administration lists' one layout: the list filling the dialog, "Add", "Edit"
// and "Delete" below it at the left, "Ok", "Cancel" and "Help" at the bottom right.
const mv::LayoutTable& TableBrowseDlgLayoutTable();

struct TableBrowseDlgLayout__layid { };

template <class Base> class WithTableBrowseDlgLayout : public Base, public TableBrowseDlgLayout__layid {
public:
    mv::ListControl m_array;
    mv::Button m_button_insert;
    mv::Button m_button_edit;
    mv::Button m_button_delete;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithTableBrowseDlgLayout()
    {
        mv::placeLayout(*this, TableBrowseDlgLayoutTable(),
            { &m_array, &m_button_insert, &m_button_edit, &m_button_delete, &ok, &cancel, &m_help });
    }
};
