/*
 * Connects the product list to TableBrowse: columns, sort and loading from PRODUCT, with
 * ProductEdit as the editor for insert and edit.
 */
#include "admin/ProductBrowse.h"

#include "admin/ProductEdit.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"

using namespace mv;

ProductBrowse::ProductBrowse(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    browse.setUpDialog(tr_("Products"), *this);
    m_array.addIndex(PRODUCT_ID);
    m_array.addColumn(PRODUCT_NAME, tr_("Name"), 20);
    m_array.setAllSortable();
    // Sorts ascending on the first column, the name; runSorted sorts again after the load.
    m_array.sortBy(0, false);
}

ProductBrowse::~ProductBrowse() = default;

Value ProductBrowse::Run()
{
    return Load() ? browse.runSorted() : Value();
}

bool ProductBrowse::Load()
{
    return browse.fill(SqlSelect(ArrayColumns(m_array)).from(PRODUCT));
}

void ProductBrowse::MenuBar(QMenu& bar)
{
    browse.contextMenu(bar);
}

void ProductBrowse::Insert()
{
    browse.insert([this] { return ProductEdit(this).Add(); });
}

void ProductBrowse::Edit()
{
    browse.edit([this](const Value& id) { return ProductEdit(this).Edit(id); });
}

void ProductBrowse::Delete()
{
    // There is no mayDelete check here, so only the confirmation question guards a delete.
    browse.remove(PRODUCT);
}
