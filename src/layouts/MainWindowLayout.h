#pragma once

#include "framework/ui/DropList.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/TabControl.h"

// The main window: the product selector at the top left, the tabs below it.
const mv::LayoutTable& MainWindowLayoutTable();

struct MainWindowLayout__layid { };

template <class Base> class WithMainWindowLayout : public Base, public MainWindowLayout__layid {
public:
    mv::Label dv___0;
    mv::DropList m_product_id;
    mv::TabControl m_tab;

protected:
    WithMainWindowLayout()
    {
        mv::placeLayout(*this, MainWindowLayoutTable(), { &dv___0, &m_product_id, &m_tab });
    }
};
