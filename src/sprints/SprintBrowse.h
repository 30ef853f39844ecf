#pragma once

#include "common/WorkItemPanel.h"
#include "framework/core/Value.h"
#include "framework/ui/Button.h"

class QMenu;

// The sprints of one product: the main window's "Sprints" tab, and the list the
// sprint picker lets the user choose from. Sprints have no importance, so the list
// has no ordering by drag and drop, no leave check and no change gate; only sprints
// still in planning can be deleted.
class SprintBrowse : public WorkItemPanel {
    Q_OBJECT
public:
    explicit SprintBrowse(QWidget* parent = nullptr);
    ~SprintBrowse() override;

    // Shows the product's sprints, latest start first, and keeps the product for
    // reloads and for Insert. A failure is reported here; the list stays empty.
    void LoadData(const mv::Value& productId);
    const mv::Value& LoadedProduct() const { return product_id; }

    void Insert() { Add(); }
    // Deletes the selected sprints that are in planning, with their stories and
    // tasks taken out of the sprint; the others stay selected and are counted.
    void Delete();
    // The reports of the sprint under the cursor.
    void Reports();

    // The context menu, filled afresh each time it opens.
    void MenuBar(QMenu& menu);
    void ColumnsMenu(QMenu& menu) { VisibleColumnsMenu(menu); }
    void CopySelected() { CopySelection(); }

    mv::Button m_reports;

    // While set, Enter on the list opens the editor; the sprint picker clears it so
    // that Enter reaches the picker's own default button.
    bool enter_edits = true;

protected:
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;
    bool editsOnEnter() const override { return enter_edits; }

private:
    void setUpColumns();
    // Asks for one current row, as Edit does; false after telling the user.
    bool hasOneCurrentRow() const;

    mv::Value product_id;
};
