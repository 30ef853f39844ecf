#pragma once

#include "framework/core/Value.h"
#include "framework/ui/TopWindow.h"
#include "layouts/SprintBrowseDlgLayout.h"
#include "sprints/SprintBrowse.h"

// "Select Sprint": the sprints of a product to pick one from, for moving stories
// into it. The hosted list keeps its own buttons and menu; a double click picks the
// row at once, and Enter picks through the default button instead of opening the
// sprint editor.
class SprintBrowseDlg : public WithSprintBrowseDlgLayout<mv::TopWindow> {
    Q_OBJECT
public:
    explicit SprintBrowseDlg(QWidget* parent = nullptr);
    ~SprintBrowseDlg() override;

    // The SPRINT_ID picked among the product's sprints; Null when the user
    // cancelled or there was no row to pick.
    mv::Value Run(const mv::Value& productId);

    SprintBrowse& Browse() { return browse; }

private:
    SprintBrowse browse;
};
