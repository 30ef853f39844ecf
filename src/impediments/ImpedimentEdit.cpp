/*
 * Runs the impediment dialog. The constructor sets up the controls, binds them to the IMPEDIMENT
 * columns through ctrls, and hands the RecordEditor its buttons, titles, name control, save gate
 * and settings block. Add and Edit set m_id and give the editor the steps to run: filling the
 * login lists, and for a new impediment its defaults. Through the save gate, StampDates reads the
 * server's date once and writes it into the date controls. Serialize keeps the window placement in
 * the "ImpedimentEdit" block.
 */
#include "impediments/ImpedimentEdit.h"

#include "common/CurrentLogin.h"
#include "common/LookupLoaders.h"
#include "common/ServerDate.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/serial/SerialStream.h"
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/WindowPlacementIO.h"

using namespace mv;

namespace {

const QString SettingsBlockName = QStringLiteral("ImpedimentEdit");

} // namespace

ImpedimentEdit::ImpedimentEdit(QWidget* parent)
    : ctrls(IMPEDIMENT, IMPEDIMENT_ID)
{
    // Passing the current flags keeps the dialog a window of its own while parented.
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    // The minimum size is the layout's design size scaled by the current zoom.
    setMinimumSize(mv::LayoutZoom::current().size(ImpedimentEditLayoutTable().size));
    SetupControls();
    BindRecord();
    editor.setTitles(tr_("Edit Impediment: "), tr_("Add Impediment"));
    editor.setNameControl(m_name);
    editor.setStartControl(m_name);
    // A false from StampDates stops the save.
    editor.setSaveGate([this] { return StampDates(); });
    editor.useSettingsBlock(SettingsBlockName, [this](SerialStream& stream) { Serialize(stream); });
}

ImpedimentEdit::~ImpedimentEdit() = default;

void ImpedimentEdit::SetupControls()
{
    // The id, the importance, the creator and the dates are shown, never typed: the
    // program sets them.
    m_id.setDisplayOnly();
    m_id.setAlignment(Qt::AlignRight);
    m_name.setMaxCharacters(200);
    m_importance.setDisplayOnly();
    m_created_login_id.setEnabled(false);
    m_created_login_id.setFocusPolicy(Qt::NoFocus);
    for (EditDate* date : { &m_date_entered, &m_date_last_change, &m_date_resolved }) {
        date->setDisplayOnly();
    }
    // product_field is in no layout: it stays hidden but is bound to IMPEDIMENT_PRODUCT_ID, so it
    // carries the product into the new row.
    product_field.setParent(this);
    product_field.hide();
}

void ImpedimentEdit::BindRecord()
{
    ctrls(product_field, IMPEDIMENT_PRODUCT_ID)(m_name, IMPEDIMENT_NAME)(m_importance, IMPEDIMENT_IMPORTANCE)(
        m_created_login_id, IMPEDIMENT_CREATED_LOGIN_ID)(m_assigned_login_id, IMPEDIMENT_ASSIGNED_LOGIN_ID)(
        m_resolved, IMPEDIMENT_RESOLVED)(m_date_entered, IMPEDIMENT_DATE_ENTERED)(m_date_last_change,
        IMPEDIMENT_DATE_LAST_CHANGE)(m_date_resolved, IMPEDIMENT_DATE_RESOLVED)(m_notes, IMPEDIMENT_NOTES);
}

void ImpedimentEdit::FillLists()
{
    LoadLoginList(m_assigned_login_id);
    LoadLoginList(m_created_login_id);
}

Value ImpedimentEdit::Add(const Value& productId, double importance)
{
    // The id field stays empty while adding, then shows the new id, or Null when nothing was
    // saved.
    m_id.setData(Value());
    RecordEditor::AddSteps steps;
    steps.fillLists = [this] { FillLists(); };
    // productId and importance are copied into the step, so it does not depend on the caller's
    // objects.
    steps.setDefaults = [this, productId, importance] { SetAddDefaults(productId, importance); };
    const Value id = editor.add(steps);
    m_id.setData(id);
    return id;
}

void ImpedimentEdit::SetAddDefaults(const Value& productId, double importance)
{
    product_field.setData(productId);
    m_importance.setData(importance);
    // "0" starts the box unticked, the same value the list shows as an empty Resolved cell.
    m_resolved.setData("0");
    const S_LOGIN& login = CurrentLogin();
    m_created_login_id.setData(login.LOGIN_ID);
    // Only a developer is assigned to the impediment they create; for anyone else Assigned To is
    // left unset here.
    if (IsDeveloper(login))
        m_assigned_login_id.setData(login.LOGIN_ID);
}

bool ImpedimentEdit::Edit(const Value& id)
{
    m_id.setData(id);
    RecordEditor::EditSteps steps;
    // The lists come before the row: a drop list shows a loaded key only when the
    // key is among its entries.
    steps.beforeLoad = [this] { FillLists(); };
    return editor.edit(id, steps);
}

bool ImpedimentEdit::accept()
{
    return editor.accept();
}

bool ImpedimentEdit::StampDates()
{
    // The editor holds no id while adding a new row.
    const bool adding = editor.id().isNull();
    const bool changed = ctrls.isModified();
    // Nothing will be written: the server need not be asked.
    if (!adding && !changed)
        return true;
    // One read of the server's date serves every stamp, so the dates of one save always agree.
    const Value today = DbCurrentDate();
    // A Null date means it could not be read; the save is refused rather than writing empty
    // stamps.
    if (today.isNull()) {
        WarnServerDateUnreadable();
        return false;
    }
    if (changed) {
        m_date_last_change.setData(today);
        // Marking the stamp modified makes it count as a change even though the program, not the
        // user, set it.
        m_date_last_change.setModify();
    }
    // Touched counts, even when it ends as it began: the resolved date follows the box.
    if (m_resolved.isModified()) {
        // Unticking Resolved empties the resolved date; ticking it sets today.
        m_date_resolved.setData(m_resolved.isChecked() ? today : Value());
        m_date_resolved.setModify();
    }
    // The entered date is set only once, on the save that creates the row.
    if (adding)
        m_date_entered.setData(today);
    return true;
}

void ImpedimentEdit::Serialize(SerialStream& stream)
{
    stream.version(1);
    serializeWindowPlacement(stream, *this);
}
