#pragma once

#include "common/ConnectionLossWatch.h"
#include "common/DataWindow.h"
#include "framework/core/Value.h"
#include "framework/serial/SerialStream.h"
#include "framework/ui/RecordBinding.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// The flow every record edit dialog shares, owned by the dialog: the name check,
// loading the bound controls by id, writing them back (insert or update, each as
// one transaction), and the Edit and Add run loops that repeat the modal run until
// the record is saved or the user gives up.
//
// The editor keeps the record's id: Null while the record is new, the drawn id
// once an insert has committed. A save inserts while the id is Null and updates
// otherwise, so a dialog that was saved by a gate (a change of its embedded list)
// goes on updating that row. An insert that is undone leaves the id Null again.
class RecordEditor {
public:
    // Statements the editor runs inside the save transaction, around its own
    // insert or update. Each may be empty.
    struct SaveSteps {
        // Before the INSERT (draws a computed value such as the next story code);
        // false when it has reported why the row cannot be written (the editor rolls
        // back and writes nothing).
        std::function<bool()> beforeInsert {};
        // After an insert was undone: forgets what beforeInsert drew.
        std::function<void()> insertUndone {};
        // Before the UPDATE; false when it has reported and rolled back.
        std::function<bool()> beforeUpdate {};
        // After the INSERT or UPDATE (dependent rows, roll-ups); false when it has
        // reported and rolled back.
        std::function<bool()> afterWrite {};
        // Reported with the database's error when the UPDATE fails; empty: the
        // warning "Unable to save data.&&%s".
        QString updateErrorMessage {};
        // Reported by commit-or-report when the commit fails.
        QString commitMessage {};
    };

    struct EditSteps {
        // Before the row is read (lookup lists that the loaded keys show through).
        std::function<void()> beforeLoad {};
        // After the row was read (conversions, embedded lists); false ends Edit as a
        // failed load does.
        std::function<bool()> afterLoad {};
    };

    struct AddSteps {
        // After the title, before the bound controls are set to Null (lookup lists).
        std::function<void()> fillLists {};
        // After the Null-setting (owner, defaults).
        std::function<void()> setDefaults {};
    };

    RecordEditor(DataWindow& window, mv::RecordBinding& binding);

    // OK accepts, Cancel rejects, the title is empty until a run sets it, the
    // window is sizeable.
    void setUpWindow(QAbstractButton& ok, QAbstractButton& cancel);
    // "Edit X: " (the loaded name follows) and "Add X".
    void setTitles(const QString& editTitle, const QString& addTitle);
    // The control that must not be empty, with its warning; also the starting
    // field unless another is set.
    void setNameControl(mv::ValueControl& control, const QString& emptyWarning);
    void setNameControl(mv::ValueControl& control);
    void setStartControl(QWidget& control);
    void setSaveSteps(SaveSteps steps);
    // Asked before every save, outside its transaction: false makes the save fail
    // with nothing written (the gate has told the user why).
    void setSaveGate(std::function<bool()> gate) { m_saveGate = std::move(gate); }
    // The update writes every bound column, marked or not, and runs even when
    // nothing is marked (for a record whose controls stand in for unbound ones).
    void setWritesAllColumns(bool all = true) { m_writesAllColumns = all; }
    // The dialog's settings block, loaded before anything is shown and stored after
    // the window is closed (not after a failed load).
    void setSettingsHooks(std::function<void()> load, std::function<void()> store);
    // The hooks for the dialog's named block of the settings file, which the
    // dialog's serialize fills and reads.
    void useSettingsBlock(const QString& name, mv::SerializeFunction serialize);

    const mv::Value& id() const { return m_id; }
    void setId(const mv::Value& id) { m_id = id; }

    // The window's own acceptance, then the name check.
    bool accept();
    // Warns and focuses the name control when it is empty.
    bool checkName();

    // Reads the record into the bound controls; warns when no row comes.
    bool load(const mv::Value& id);
    // As load, and also refused (with the loss reported) when the connection broke
    // since the watch began: the dialog's lists read meanwhile came back empty, and
    // the user would be choosing from nothing.
    bool load(const mv::Value& id, const ConnectionLossWatch& loss);
    // The update step on the kept id: nothing runs when no bound control is marked;
    // an update that finds no row is a failed save.
    bool update();
    // Commits the save, or reports its failure (before or at the commit) and rolls back.
    bool commitSave();
    // The insert step: the row and the read-back of its new id in one transaction;
    // on success the id is kept.
    bool insert();
    // The save gate, then insert while the id is Null, else update.
    bool save();
    // The save before rows that will point at the record are written (a story's
    // tasks): with nothing to write it still makes sure the row exists, which a save
    // that sends no statement cannot notice. A row that is gone is a failed save.
    bool saveBeforeDependents();
    // Inside the save transaction (a beforeInsert step): the row another table's key
    // names for the record, held until the commit so that another user's delete of it
    // waits and then finds the record written. A row that is gone (deleted by another
    // user while the dialog was open) is reported with goneText and gives false, as a
    // failed select does with the database's error: the record would point at nothing.
    bool holdReferencedRow(
        mv::SqlId table, mv::SqlId keyColumn, const mv::Value& id, const QString& goneText) const;

    // Runs the dialog on the existing record until it is saved (true) or not (false).
    bool edit(const mv::Value& id, const EditSteps& steps);
    bool edit(const mv::Value& id);
    // Runs the dialog on a new record; the new id, or Null when none was saved.
    mv::Value add(const AddSteps& steps);
    mv::Value add();

private:
    // The modal runs until OK saves or the user gives up; closes the window.
    bool runUntilSaved();
    void focusStart() const;
    void warnSaveFailed(const QString& detail) const;
    bool undoInsert(const QString& detail);
    void forgetInsert();
    bool writeUpdate();
    bool confirmRowExists();
    void reportLoss() const;

    DataWindow& m_window;
    mv::RecordBinding& m_binding;
    mv::ValueControl* m_nameControl = nullptr;
    QWidget* m_startControl = nullptr;
    QString m_emptyNameWarning;
    QString m_editTitle;
    QString m_addTitle;
    SaveSteps m_saveSteps;
    std::function<bool()> m_saveGate;
    std::function<void()> m_loadSettings;
    std::function<void()> m_storeSettings;
    mv::Value m_id;
    bool m_writesAllColumns = false;
};
