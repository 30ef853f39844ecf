/*
 * Binds the milestone dialog to the MILESTONE columns and runs it through RecordEditor. Add places
 * the product id in a bound hidden field so the insert writes it.
 */
#include "admin/MilestoneEdit.h"

#include "db/SchemaIds.h"
#include "framework/core/Translation.h"

using namespace mv;

MilestoneEdit::MilestoneEdit(QWidget* parent)
    : ctrls(MILESTONE, MILESTONE_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    m_name.setMaxCharacters(200);
    // product_field is bound like the visible controls, so the product id is saved with the
    // record.
    ctrls(m_name, MILESTONE_NAME)(m_description, MILESTONE_DESCRIPTION)(product_field, MILESTONE_PRODUCT_ID);
    editor.setTitles(tr_("Edit Milestone: "), tr_("Add Milestone"));
    editor.setNameControl(m_name);
}

MilestoneEdit::~MilestoneEdit() = default;

Value MilestoneEdit::Add(const Value& productId)
{
    RecordEditor::AddSteps steps;
    // productId is captured by value because the step runs later, inside editor.add.
    steps.setDefaults = [this, productId] { product_field.setData(productId); };
    return editor.add(steps);
}

bool MilestoneEdit::Edit(const Value& id)
{
    return editor.edit(id);
}

bool MilestoneEdit::accept()
{
    return editor.accept();
}
