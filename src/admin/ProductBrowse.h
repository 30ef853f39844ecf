#pragma once

#include "admin/TableBrowse.h"
#include "framework/core/Value.h"
#include "framework/ui/TopWindow.h"
#include "layouts/TableBrowseDlgLayout.h"

class QMenu;

// The list of all products, sorted by name, where products are added, edited and
// deleted. Deleting a product deletes its row only: its sprints, stories, tags,
// milestones and impediments stay in the database.
class ProductBrowse : public WithTableBrowseDlgLayout<mv::TopWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit ProductBrowse(QWidget* parent = nullptr);
    ~ProductBrowse() override;

    // The PRODUCT_ID of the cursor row when the user pressed OK, else Null. A list
    // that cannot be loaded is reported and the dialog does not open.
    mv::Value Run();
    bool Load();
    void MenuBar(QMenu& bar);
    void Insert();
    void Edit();
    void Delete();

private:
    TableBrowse browse { *this, m_array };
};
