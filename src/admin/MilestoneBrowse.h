#pragma once

#include "admin/TableBrowse.h"
#include "framework/core/Value.h"
#include "framework/ui/TopWindow.h"
#include "layouts/TableBrowseDlgLayout.h"

class QMenu;

// The milestones of one product, sorted by name, where they are added, edited and
// deleted. Deleting a milestone deletes its row only: stories keep its id.
class MilestoneBrowse : public WithTableBrowseDlgLayout<mv::TopWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit MilestoneBrowse(QWidget* parent = nullptr);
    ~MilestoneBrowse() override;

    // The MILESTONE_ID of the cursor row when the user pressed OK, else Null. A
    // list that cannot be loaded is reported and the dialog does not open.
    mv::Value Run(const mv::Value& productId);
    bool Load();
    void MenuBar(QMenu& bar);
    void Insert();
    void Edit();
    void Delete();

    // The product whose milestones are shown; Null until Run sets it.
    mv::Value product_id;

private:
    TableBrowse browse { *this, m_array };
};
