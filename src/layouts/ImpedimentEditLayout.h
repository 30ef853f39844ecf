#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/Option.h"

// The impediment editor's controls: the id and the name; a row of importance, the
// people and "Resolved"; a row of the three dates; the notes taking the rest of the
// window; the OK, Cancel and Help buttons at the bottom right.
const mv::LayoutTable& ImpedimentEditLayoutTable();

struct ImpedimentEditLayout__layid { };

template <class Base> class WithImpedimentEditLayout : public Base, public ImpedimentEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditInt m_id;
    mv::Label dv___2;
    mv::EditString m_name;
    mv::Label dv___4;
    mv::EditDouble m_importance;
    mv::Label dv___6;
    mv::DropList m_created_login_id;
    mv::Label dv___8;
    mv::DropList m_assigned_login_id;
    mv::Option m_resolved;
    mv::Label dv___11;
    mv::EditDate m_date_entered;
    mv::Label dv___13;
    mv::EditDate m_date_last_change;
    mv::Label dv___15;
    mv::EditDate m_date_resolved;
    mv::Label dv___17;
    mv::DocEdit m_notes;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithImpedimentEditLayout()
    {
        mv::placeLayout(*this, ImpedimentEditLayoutTable(),
            { &dv___0, &m_id, &dv___2, &m_name, &dv___4, &m_importance, &dv___6, &m_created_login_id, &dv___8,
                &m_assigned_login_id, &m_resolved, &dv___11, &m_date_entered, &dv___13, &m_date_last_change,
                &dv___15, &m_date_resolved, &dv___17, &m_notes, &ok, &cancel, &m_help });
    }
};
