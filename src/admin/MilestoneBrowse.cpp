/*
 * Connects one product's milestones to TableBrowse: Run stores the product, Load selects only that
 * product's milestones, and inserts create new milestones for the same product through
 * MilestoneEdit.
 */
#include "admin/MilestoneBrowse.h"

#include "admin/MilestoneEdit.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"

using namespace mv;

MilestoneBrowse::MilestoneBrowse(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    browse.setUpDialog(tr_("Milestones"), *this);
    m_array.addIndex(MILESTONE_ID);
    m_array.addColumn(MILESTONE_NAME, tr_("Name"), 20);
    m_array.setAllSortable();
    m_array.sortBy(0, false);
}

MilestoneBrowse::~MilestoneBrowse() = default;

Value MilestoneBrowse::Run(const Value& productId)
{
    // Set before Load, because both the load's where clause and Insert read it.
    product_id = productId;
    return Load() ? browse.runSorted() : Value();
}

bool MilestoneBrowse::Load()
{
    return browse.fill(
        SqlSelect(ArrayColumns(m_array)).from(MILESTONE).where(MILESTONE_PRODUCT_ID == product_id));
}

void MilestoneBrowse::MenuBar(QMenu& bar)
{
    browse.contextMenu(bar);
}

void MilestoneBrowse::Insert()
{
    browse.insert([this] { return MilestoneEdit(this).Add(product_id); });
}

void MilestoneBrowse::Edit()
{
    browse.edit([this](const Value& id) { return MilestoneEdit(this).Edit(id); });
}

void MilestoneBrowse::Delete()
{
    // There is no mayDelete check here, so only the confirmation question guards a delete.
    browse.remove(MILESTONE);
}
