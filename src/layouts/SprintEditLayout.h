#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/DocEdit.h"
#include "framework/ui/DropList.h"
#include "framework/ui/EditDate.h"
#include "framework/ui/EditDouble.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/TabControl.h"

// The sprint dialog: name, goal and wiki page address across the top, one row of
// state, dates, man-days and the three computed figures, the "Stories" and "Notes"
// pages below, and OK, Cancel and Help in the bottom right corner.
const mv::LayoutTable& SprintEditLayoutTable();

struct SprintEditLayoutControls {
    mv::EditString& name;
    mv::Button& goButton;
    mv::EditDouble& manDaysAvailable;
    mv::EditDouble& estimatedVelocity;
    mv::EditDouble& actualVelocity;
    mv::EditDouble& focusFactor;
    mv::EditDate& dateStart;
};
// What the table cannot say: limits, tips, read-only figures and alignments.
void setUpSprintEditControls(const SprintEditLayoutControls& controls);

struct SprintEditLayout__layid { };

template <class Base> class WithSprintEditLayout : public Base, public SprintEditLayout__layid {
public:
    mv::Label dv___0;
    mv::EditString m_name;
    mv::Label dv___2;
    mv::DocEdit m_goal;
    mv::Label dv___4;
    mv::EditString m_wiki_page_url;
    mv::Button m_button_go_url;
    mv::Label dv___7;
    mv::DropList m_state;
    mv::Label dv___9;
    mv::EditDate m_date_start;
    mv::Label dv___11;
    mv::EditDate m_date_demo;
    mv::Label dv___13;
    mv::EditDouble m_man_days_available;
    mv::Label dv___15;
    mv::EditDouble m_estimated_velocity;
    mv::Label dv___17;
    mv::EditDouble m_actual_velocity;
    mv::Label dv___19;
    mv::EditDouble m_focus_factor;
    mv::TabControl m_tab;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithSprintEditLayout()
    {
        mv::placeLayout(*this, SprintEditLayoutTable(),
            { &dv___0, &m_name, &dv___2, &m_goal, &dv___4, &m_wiki_page_url, &m_button_go_url, &dv___7,
                &m_state, &dv___9, &m_date_start, &dv___11, &m_date_demo, &dv___13, &m_man_days_available,
                &dv___15, &m_estimated_velocity, &dv___17, &m_actual_velocity, &dv___19, &m_focus_factor,
                &m_tab, &ok, &cancel, &m_help });
        setUpSprintEditControls({ m_name, m_button_go_url, m_man_days_available, m_estimated_velocity,
            m_actual_velocity, m_focus_factor, m_date_start });
    }
};
