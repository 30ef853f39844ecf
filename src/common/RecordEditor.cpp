/*
 * Drives a record edit dialog over a DataWindow and a RecordBinding. Edit and add prepare the
 * record and the settings, then runUntilSaved repeats the modal run and the save until OK saves or
 * the user gives up. Save picks insert or update by whether m_id is Null; each runs as one
 * transaction on the default session, with the caller's SaveSteps around the statement, and ends
 * in commitSave. A failed insert resets m_id through forgetInsert, so the next OK inserts again.
 */
#include "common/RecordEditor.h"

#include "common/ConnectionFailure.h"
#include "db/DatabaseHelpers.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"

#include <QAbstractButton>
#include <QWidget>

using namespace mv;

namespace {

// Every transaction, error check and rollback below goes through this one default session.
Session& session()
{
    return Session::defaultSession();
}

QString lastErrorText()
{
    return QString::fromStdString(session().lastError());
}

// A control that is not a widget gives nullptr, which every caller checks before focusing.
QWidget* widgetOf(ValueControl& control)
{
    return dynamic_cast<QWidget*>(&control);
}

} // namespace

RecordEditor::RecordEditor(DataWindow& window, RecordBinding& binding)
    : m_window(window)
    , m_binding(binding)
    , m_emptyNameWarning(tr_("Name field must have a value."))
{
}

void RecordEditor::setUpWindow(QAbstractButton& ok, QAbstractButton& cancel)
{
    m_window.setOkCancel(&ok, &cancel);
    m_window.setTitle(QString());
    m_window.setSizeable(true);
}

void RecordEditor::setTitles(const QString& editTitle, const QString& addTitle)
{
    m_editTitle = editTitle;
    m_addTitle = addTitle;
}

void RecordEditor::setNameControl(ValueControl& control, const QString& emptyWarning)
{
    m_nameControl = &control;
    m_emptyNameWarning = emptyWarning;
}

void RecordEditor::setNameControl(ValueControl& control)
{
    m_nameControl = &control;
}

void RecordEditor::setStartControl(QWidget& control)
{
    m_startControl = &control;
}

void RecordEditor::setSaveSteps(SaveSteps steps)
{
    m_saveSteps = std::move(steps);
}

void RecordEditor::setSettingsHooks(std::function<void()> load, std::function<void()> store)
{
    m_loadSettings = std::move(load);
    m_storeSettings = std::move(store);
}

void RecordEditor::useSettingsBlock(const QString& name, SerializeFunction serialize)
{
    setSettingsHooks([name, serialize] { SettingsBlocks::global().loadBlock(name, serialize); },
        [name, serialize] { SettingsBlocks::global().storeBlock(name, serialize); });
}

bool RecordEditor::accept()
{
    // The name is checked only when the window's own acceptance passed.
    return m_window.TopWindow::accept() && checkName();
}

bool RecordEditor::checkName()
{
    // With no name control set every check passes; only a Null value counts as empty.
    if (!m_nameControl || !m_nameControl->getData().isNull())
        return true;
    Prompt::warning(m_emptyNameWarning);
    if (QWidget* name = widgetOf(*m_nameControl))
        name->setFocus();
    return false;
}

bool RecordEditor::load(const Value& id)
{
    return load(id, ConnectionLossWatch());
}

bool RecordEditor::load(const Value& id, const ConnectionLossWatch& loss)
{
    // A connection lost since the watch began skips the read and is reported the same way as a
    // missing row.
    if (!loss.lostSince()) {
        session().clearError();
        if (m_binding.load(id))
            return true;
    }
    reportLoss();
    return false;
}

void RecordEditor::reportLoss() const
{
    Prompt::warning(
        FailureMessage(tr_("Unable to load data from database.&Maybe it is deleted by an other user.")));
}

void RecordEditor::warnSaveFailed(const QString& detail) const
{
    Prompt::warning(fillFormat(tr_("Unable to save data.&&%s"), { detail }));
}

bool RecordEditor::update()
{
    session().clearError();
    // With no marked control the save succeeds without opening a transaction.
    if (!m_writesAllColumns && !m_binding.isModified())
        return true;
    // A hook that returns false has already rolled back, so the early returns below do not.
    session().begin();
    if (m_saveSteps.beforeUpdate && !m_saveSteps.beforeUpdate())
        return false;
    if (!writeUpdate())
        return false;
    if (m_saveSteps.afterWrite && !m_saveSteps.afterWrite())
        return false;
    return commitSave();
}

bool RecordEditor::commitSave()
{
    // The escaped database error fills the %s of whichever format is used.
    const QString format
        = m_saveSteps.commitMessage.isEmpty() ? tr_("Unable to save data.&&%s") : m_saveSteps.commitMessage;
    return commitOrReport(
        session(), [&format] { return fillFormat(format, { qtfEscape(lastErrorText()) }); });
}

bool RecordEditor::writeUpdate()
{
    SqlCursor cursor;
    // The cursor's result is ignored; the session's error flag decides below.
    cursor.execute(m_writesAllColumns ? m_binding.updateAll(m_id) : m_binding.update(m_id));
    if (session().wasError()) {
        if (!m_saveSteps.updateErrorMessage.isEmpty()) {
            errorRollback(m_saveSteps.updateErrorMessage);
            return false;
        }
        // The text is read before clearError and rollback so the warning still carries the
        // database's message.
        const QString error = lastErrorText();
        session().clearError();
        session().rollback();
        warnSaveFailed(qtfEscape(error));
        return false;
    }
    if (cursor.rowsAffected() == 0) {
        // The row went away while the dialog was open: saving nothing is no success.
        session().rollback();
        warnSaveFailed(qtfEscape(tr_("Maybe it is deleted by an other user.")));
        return false;
    }
    return true;
}

bool RecordEditor::insert()
{
    session().clearError();
    session().begin();
    // A refused beforeInsert has already reported; here the editor only rolls back and resets the
    // id and drawn values.
    if (m_saveSteps.beforeInsert && !m_saveSteps.beforeInsert()) {
        session().clearError();
        session().rollback();
        forgetInsert();
        return false;
    }
    // Any error from the insert is caught only after the read-back, through the session's error
    // flag.
    SqlCursor().execute(m_binding.insert());
    // Read back inside the same transaction: a row whose id is unknown must not stay,
    // or the next OK would insert it a second time.
    const Value newId = LastInsertId(m_binding.table(), m_binding.keyColumn());
    // A Null new id is a failure even when the database reported no error.
    if (session().wasError() || newId.isNull())
        return undoInsert(qtfEscape(lastErrorText()));
    m_id = newId;
    // afterWrite runs with m_id already set, so dependent rows can point at the new record.
    if ((m_saveSteps.afterWrite && !m_saveSteps.afterWrite()) || !commitSave()) {
        // Rolled back and reported: the id drawn in that transaction names no row.
        forgetInsert();
        return false;
    }
    return true;
}

bool RecordEditor::undoInsert(const QString& detail)
{
    session().clearError();
    session().rollback();
    forgetInsert();
    warnSaveFailed(detail);
    return false;
}

void RecordEditor::forgetInsert()
{
    // A Null id makes the next save an insert again.
    m_id = Value();
    if (m_saveSteps.insertUndone)
        m_saveSteps.insertUndone();
}

bool RecordEditor::save()
{
    // The gate runs before any transaction, so a refusal leaves nothing to roll back.
    if (m_saveGate && !m_saveGate())
        return false;
    return m_id.isNull() ? insert() : update();
}

bool RecordEditor::saveBeforeDependents()
{
    // This is the same test update uses to skip writing; a new record always goes to save.
    const bool nothingToWrite = !m_id.isNull() && !m_writesAllColumns && !m_binding.isModified();
    return nothingToWrite ? confirmRowExists() : save();
}

bool RecordEditor::confirmRowExists()
{
    session().clearError();
    const SqlId key = m_binding.keyColumn();
    // A Null result means either no row or a failed select; wasError tells the two apart.
    if (!SelectSingleValue(SqlSelect(key).from(m_binding.table()).where(key == m_id)).isNull())
        return true;
    const QString detail
        = session().wasError() ? lastErrorText() : tr_("Maybe it is deleted by an other user.");
    session().clearError();
    warnSaveFailed(qtfEscape(detail));
    return false;
}

bool RecordEditor::holdReferencedRow(
    SqlId table, SqlId keyColumn, const Value& id, const QString& goneText) const
{
    // Unlike confirmRowExists, this leaves clearing the error and rolling back to the insert path
    // that called its beforeInsert step.
    if (!SelectSingleValue(SqlSelect(keyColumn).from(table).where(keyColumn == id).forKeyShare()).isNull())
        return true;
    warnSaveFailed(qtfEscape(session().wasError() ? lastErrorText() : goneText));
    return false;
}

void RecordEditor::focusStart() const
{
    // An explicit start control wins over the name control's widget; with neither, nothing is
    // focused.
    QWidget* start = m_startControl ? m_startControl : (m_nameControl ? widgetOf(*m_nameControl) : nullptr);
    if (start)
        start->setFocus();
}

bool RecordEditor::runUntilSaved()
{
    bool saved = false;
    for (;;) {
        focusStart();
        // Any result other than OK ends the loop unsaved; a failed save shows the dialog again
        // with its entries kept.
        if (m_window.run() != TopWindow::IdOk)
            break;
        if (save()) {
            saved = true;
            break;
        }
    }
    // Closing the window and storing the settings happen on both exits, saved or not.
    m_window.closeWindow();
    if (m_storeSettings)
        m_storeSettings();
    return saved;
}

bool RecordEditor::edit(const Value& id, const EditSteps& steps)
{
    // The id is set before the load so that the later save updates this row.
    m_id = id;
    if (m_loadSettings)
        m_loadSettings();
    // The watch starts before beforeLoad, so the lists it reads are covered by the loss check in
    // load.
    const ConnectionLossWatch loss;
    if (steps.beforeLoad)
        steps.beforeLoad();
    if (!load(id, loss) || (steps.afterLoad && !steps.afterLoad()))
        return false;
    // The edit title plus the loaded name, or the bare edit title when no name control is set.
    m_window.setTitle(m_editTitle + (m_nameControl ? m_nameControl->getData().toQString() : QString()));
    // Cleared after load and afterLoad so that only the user's edits count as modified.
    m_binding.clearModify();
    return runUntilSaved();
}

bool RecordEditor::edit(const Value& id)
{
    return edit(id, EditSteps());
}

Value RecordEditor::add()
{
    return add(AddSteps());
}

Value RecordEditor::add(const AddSteps& steps)
{
    m_id = Value();
    if (m_loadSettings)
        m_loadSettings();
    m_window.setTitle(m_addTitle);
    const ConnectionLossWatch loss;
    if (steps.fillLists)
        steps.fillLists();
    // Lists read through a broken connection end Add before the dialog shows, returning a Null id.
    if (loss.lostSince()) {
        reportLoss();
        return m_id;
    }
    // The controls are emptied after the lists are filled, so the defaults set next are kept.
    m_binding.setNull();
    if (steps.setDefaults)
        steps.setDefaults();
    m_binding.clearModify();
    // The result is not needed: m_id stays Null unless an insert committed.
    runUntilSaved();
    return m_id;
}
