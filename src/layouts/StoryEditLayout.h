#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditDoubleChoices.h"
#include "framework/ui/EditInt.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/Option.h"
#include "framework/ui/ValueButton.h"

// The story editor's controls: a row of code, tags, name and milestone; a row of
// the numbers, the people and the sprint fields (state, date done, planned); the
// notes and how-to-demo texts side by side; the OK, Cancel and Help buttons at the
// bottom right. The "Tasks" box below them takes the rest of the window; the
// dialog puts the story's task list into the container inside it.
const mv::LayoutTable& StoryEditLayoutTable();

struct StoryEditLayout__layid { };

template <class Base> class WithStoryEditLayout : public Base, public StoryEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditInt m_code;
    mv::Label dv___2;
    mv::ValueButton m_tag_ids;
    mv::Label dv___4;
    mv::EditString m_name;
    mv::Label dv___6;
    mv::DropList m_milestone_id;
    mv::Label dv___8;
    mv::EditDouble m_sum_of_task_hours_estimated;
    mv::EditDoubleChoices m_points;
    mv::Label dv___11;
    mv::EditDouble m_importance;
    mv::Label dv___13;
    mv::Label dv___14;
    mv::DropList m_created_login_id;
    mv::Label dv___16;
    mv::DropList m_assigned_login_id;
    mv::Label m_label_state;
    mv::DropList m_state;
    mv::Label m_label_date_done;
    mv::EditDate m_date_done;
    mv::Option m_planned;
    mv::Label dv___23;
    mv::DocEdit m_notes;
    mv::Label dv___25;
    mv::DocEdit m_how_to_demo;
    mv::LabelBox dv___27;
    QWidget m_task_browse_parent;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithStoryEditLayout()
    {
        mv::placeLayout(*this, StoryEditLayoutTable(),
            { &dv___0, &m_code, &dv___2, &m_tag_ids, &dv___4, &m_name, &dv___6, &m_milestone_id, &dv___8,
                &m_sum_of_task_hours_estimated, &m_points, &dv___11, &m_importance, &dv___13, &dv___14,
                &m_created_login_id, &dv___16, &m_assigned_login_id, &m_label_state, &m_state,
                &m_label_date_done, &m_date_done, &m_planned, &dv___23, &m_notes, &dv___25, &m_how_to_demo,
                &dv___27, &m_task_browse_parent, &ok, &cancel, &m_help });
    }
};
