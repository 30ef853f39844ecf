/*
 * Sets up a sizeable sprint reports window with a Cancel button and one tab page holding the
 * burn-down chart; Run loads one sprint's chart, shows the window modally, then closes it.
 */
#include "sprints/SprintReportsDlg.h"

#include "framework/core/Translation.h"
#include "framework/ui/AnchorLayout.h"

SprintReportsDlg::SprintReportsDlg(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    setTitle(mv::tr_("Sprint reports"));
    makeRejectButton(&cancel);
    setCancelButton(&cancel);
    setSizeable(true);

    auto* page = new mv::AnchorLayout(&burn_down_page);
    page->addControl(&burn_down, { mv::stretched(4, 4), mv::stretched(4, 4) });
    m_tab.addPage(&burn_down_page, mv::tr_("Burn Down Chart"));
}

SprintReportsDlg::~SprintReportsDlg() = default;

void SprintReportsDlg::Run(const mv::Value& sprintId)
{
    // A Null id returns before anything is loaded or shown, and sprint_id keeps its earlier value.
    if (sprintId.isNull())
        return;
    sprint_id = sprintId;
    burn_down.Load(sprintId);
    run();
    closeWindow();
}
