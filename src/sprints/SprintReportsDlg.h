#pragma once

#include "framework/core/Value.h"
#include "framework/ui/TopWindow.h"
#include "layouts/SprintReportsLayout.h"
#include "sprints/BurnDownChart.h"

#include <QWidget>

// The "Sprint reports" dialog the sprint list opens on one sprint; its only report
// is the burn-down chart.
class SprintReportsDlg : public WithSprintReportsLayout<mv::TopWindow> {
    Q_OBJECT
public:
    explicit SprintReportsDlg(QWidget* parent = nullptr);
    ~SprintReportsDlg() override;

    // Loads the reports of the sprint and shows them modally; nothing for a Null id.
    void Run(const mv::Value& sprintId);

    const mv::Value& SprintId() const { return sprint_id; }
    BurnDownChart& Chart() { return burn_down; }

private:
    mv::Value sprint_id;
    // The tab's page, holding the chart with a margin; it goes after the chart it holds.
    QWidget burn_down_page;
    BurnDownChart burn_down;
};
