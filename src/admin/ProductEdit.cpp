/*
 * Binds the product dialog to the PRODUCT columns and runs it through RecordEditor for adding and
 * editing.
 */
#include "admin/ProductEdit.h"

#include "db/SchemaIds.h"
#include "framework/core/Translation.h"

using namespace mv;

ProductEdit::ProductEdit(QWidget* parent)
    : ctrls(PRODUCT, PRODUCT_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    m_name.setMaxCharacters(200);
    // The code prefix is limited to 20 characters; the name is limited to 200.
    m_code_prefix.setMaxCharacters(20);
    ctrls(m_name, PRODUCT_NAME)(m_code_prefix, PRODUCT_CODE_PREFIX)(m_description, PRODUCT_DESCRIPTION);
    editor.setTitles(tr_("Edit Product: "), tr_("Add Product"));
    editor.setNameControl(m_name);
}

ProductEdit::~ProductEdit() = default;

Value ProductEdit::Add()
{
    // No add steps are given, so the new product starts from the controls' own defaults.
    return editor.add();
}

bool ProductEdit::Edit(const Value& id)
{
    return editor.edit(id);
}

bool ProductEdit::accept()
{
    return editor.accept();
}
