#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditDoubleSpin.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"

// The task editor's controls: the story it belongs to (code and name, read only);
// the task's name; a row of hours, importance, the people, state and date closed;
// the notes taking the rest of the window; the OK, Cancel and Help buttons at the
// bottom right.
const mv::LayoutTable& TaskEditLayoutTable();

struct TaskEditLayout__layid { };

template <class Base> class WithTaskEditLayout : public Base, public TaskEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditInt m_story_code;
    mv::Label dv___2;
    mv::EditString m_story_name;
    mv::Label dv___4;
    mv::EditString m_name;
    mv::Label dv___6;
    mv::EditDoubleSpin m_hours_estimated;
    mv::Label dv___8;
    mv::EditDouble m_importance;
    mv::Label dv___10;
    mv::DropList m_created_login_id;
    mv::Label dv___12;
    mv::DropList m_assigned_login_id;
    mv::Label dv___14;
    mv::DropList m_state;
    mv::Label dv___16;
    mv::EditDate m_date_closed;
    mv::Label dv___18;
    mv::DocEdit m_notes;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithTaskEditLayout()
    {
        mv::placeLayout(*this, TaskEditLayoutTable(),
            { &dv___0, &m_story_code, &dv___2, &m_story_name, &dv___4, &m_name, &dv___6, &m_hours_estimated,
                &dv___8, &m_importance, &dv___10, &m_created_login_id, &dv___12, &m_assigned_login_id,
                &dv___14, &m_state, &dv___16, &m_date_closed, &dv___18, &m_notes, &ok, &cancel, &m_help });
    }
};
