/*
 * Adds and edits one TAG row through RecordEditor. The colour buttons are not bound themselves:
 * StringsToColors copies the stored texts into the buttons after a load, and ColorsToStrings
 * copies the buttons back into the bound text controls before each insert and update.
 */
#include "admin/TagEdit.h"

#include "common/ColorText.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"

using namespace mv;

TagEdit::TagEdit(QWidget* parent)
    : ctrls(TAG, TAG_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    m_name.setMaxCharacters(200);
    // The order of these bindings is the column order the editor reads and writes.
    ctrls(m_name, TAG_NAME)(product_field, TAG_PRODUCT_ID)(ink_text, TAG_INK_COLOR_STR)(
        paper_text, TAG_PAPER_COLOR_STR);
    editor.setTitles(tr_("Edit Tag: "), tr_("Add Tag"));
    editor.setNameControl(m_name);
    // The colour texts change only through ColorsToStrings, so every column is written instead of
    // only the ones the user edited.
    editor.setWritesAllColumns();
    editor.setSaveSteps({
        .beforeInsert =
            [this] {
                ColorsToStrings();
                // Returning true lets the insert go on.
                return true;
            },
        .insertUndone = {},
        .beforeUpdate =
            [this] {
                ColorsToStrings();
                return true;
            },
        .afterWrite = {},
        .updateErrorMessage = {},
        .commitMessage = {},
    });
}

TagEdit::~TagEdit() = default;

Value TagEdit::Add(const Value& productId)
{
    RecordEditor::AddSteps steps;
    // The product is set as a default before the dialog opens, so the new row belongs to it.
    steps.setDefaults = [this, productId] { product_field.setData(productId); };
    return editor.add(steps);
}

bool TagEdit::Edit(const Value& id)
{
    RecordEditor::EditSteps steps;
    steps.afterLoad = [this] {
        StringsToColors();
        return true;
    };
    return editor.edit(id, steps);
}

bool TagEdit::accept()
{
    return editor.accept();
}

void TagEdit::ColorsToStrings()
{
    ink_text.setData(ColorToString(m_ink.color()));
    paper_text.setData(ColorToString(m_paper.color()));
}

void TagEdit::StringsToColors()
{
    m_ink.setColor(StringToColor(ink_text.text()));
    m_paper.setColor(StringToColor(paper_text.text()));
}
