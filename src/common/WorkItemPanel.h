#pragma once

#include "common/ConnectionLossWatch.h"
#include "common/WorkItemFeatures.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlBool.h"
#include "framework/sql/SqlSelect.h"
#include "framework/ui/Acceptor.h"
#include "framework/ui/Button.h"
#include "framework/ui/list/ListControl.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;
struct ListRowDeletion;

namespace mv {
class AnchorLayout;
class SerialStream;
} // namespace mv

// The shape the four work lists share: a multi-select list of one table's rows
// with "Add", "Edit" and "Delete" below it, a context menu, Enter and double click
// to edit, copying, visible columns, stored list settings, a multi-row delete in
// one transaction and, for lists ordered by importance, drag-and-drop ordering
// with its saving and leave check. A concrete list defines its columns, says what
// sets it apart in its WorkItemFeatures and supplies the editor and its own steps
// through the hooks below.
class WorkItemPanel : public QWidget, public mv::Acceptor {
    Q_OBJECT
public:
    ~WorkItemPanel() override;

    // Loads the rows that meet the condition and keeps it for later reloads.
    // False after a load error (reported; the list stays empty).
    bool LoadData(const mv::SqlBool& condition);
    // Loads again the way the list was last loaded.
    virtual bool Reload();

    void Add();
    void Edit();
    void Delete();
    bool SaveImportances();
    // The leave check: false when the user chose to stay.
    bool Accept();
    bool acceptCheck() override { return Accept(); }
    // The list settings: the panel's version, then the list's columns and sort.
    void Serialize(mv::SerialStream& stream);

    // The context menu and its "Visible Columns" submenu, filled afresh each time.
    void ContextMenu(QMenu& menu);
    void VisibleColumnsMenu(QMenu& menu);
    virtual void CopySelection();
    // Asked when a drag starts: false refuses it (the user has been told why).
    virtual bool Drag();
    // After dropped rows have been moved within the list.
    void DropInsert();

    const WorkItemFeatures& features() const { return m_features; }
    const mv::SqlBool& condition() const { return m_condition; }
    // Whether the list shows an order not yet written to the database.
    bool hasPendingImportances() const;

    // The change gate a hosting dialog binds (lists with a change gate only).
    std::function<bool()> before_change = [] { return true; };
    std::function<void()> after_change;

    mv::ListControl m_array;
    mv::Button m_button_insert;
    mv::Button m_button_edit;
    mv::Button m_button_delete;
    // Null unless the features place a "Save Importances" button.
    mv::Button* m_save_importances = nullptr;

protected:
    // One context-menu item; its key fires only while the item is enabled.
    void addMenuItem(
        QMenu& menu, const QString& text, const QKeySequence& key, bool enabled, std::function<void()> run);
    WorkItemPanel(WorkItemFeatures features, QWidget* parent = nullptr);

    // Places a further control of the bottom button row.
    void placeRowButton(QWidget* button, int x, int width);
    // The buttons of the bottom row, in the order they were placed.
    const std::vector<QWidget*>& rowButtons() const { return m_rowButtons; }
    // Moves the list's top edge (for a panel shown above the list).
    void setListTopMargin(int top);
    mv::AnchorLayout& panelLayout() { return *m_layout; }

    // Hooks of the load: converters of the columns are refilled before every load;
    // the select defaults to the list's columns from the table where the condition holds.
    virtual void reloadConverters() { }
    virtual mv::SqlSelect loadSelect() const;

    // The editor: saved or not; the new record's id or Null. A list without an
    // importance column is given a Null importance.
    virtual bool editRecord(const mv::Value& key) = 0;
    virtual mv::Value addRecord(double importance) = 0;

    // The list's own items between "Delete" and the copy item.
    virtual void addOwnMenuItems(QMenu&) { }
    virtual bool editsOnEnter() const { return m_features.enterEdits; }
    virtual bool savesImportancesAfterDrop() const { return m_features.saveAfterDrop; }

    // Runs after the change gate and before the shared delete asks anything; false
    // stops the delete (the list has told the user why).
    virtual bool prepareDelete() { return true; }
    // The steps of the delete that differ per list; see ListRowDeletion.
    virtual mv::SqlBool deleteCondition(const mv::Value& key) const;
    virtual std::vector<std::string> deleteDependents(const mv::Value&) { return {}; }
    virtual bool startDelete() { return true; }
    virtual bool finishDelete() { return true; }

    // Runs the gate where the list has one; true where it has none.
    bool passesChangeGate() const;
    void runAfterChange() const;
    // Writes a pending order; false when it could not be written (reported).
    bool saveImportancesWhenPending();
    void placeCursorOnKey(const mv::Value& key);
    // A change cut off by a lost connection was rolled back on the server: the list
    // is read again when the connection broke since the watch began.
    void reloadAfterLoss(const ConnectionLossWatch& loss);
    // The delete's steps and texts as this list has them.
    ListRowDeletion rowDeletion();

private:
    void buildLayout();
    void bindActions();
    void setUpList();
    bool isSortedByImportance() const;
    // After a save that found a record gone: the rows as they are stored now, in
    // the user's order where the list can keep an unsaved one.
    void reloadKeepingPendingOrder();
    // Whether the database answers now; the session reconnects if it can.
    static bool serverAnswers();

    WorkItemFeatures m_features;
    mv::AnchorLayout* m_layout = nullptr;
    std::vector<QWidget*> m_rowButtons;
    mv::SqlBool m_condition;
};
