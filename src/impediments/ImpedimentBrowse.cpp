/*
 * Builds the impediment list on the shared work-item panel. impedimentFeatures gives the panel its
 * table, key, importance column, default sort and texts. The constructor adds the columns and
 * fills the Resolved map, and the overrides below supply login names, editing and adding. Load
 * keeps the product before loading, so reloads and new impediments use it.
 */
#include "impediments/ImpedimentBrowse.h"

#include "common/LookupLoaders.h"
#include "common/WorkItemColumns.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "impediments/ImpedimentEdit.h"

using mv::tr_;

namespace {

WorkItemFeatures impedimentFeatures()
{
    WorkItemFeatures features;
    features.table = IMPEDIMENT;
    features.key = IMPEDIMENT_ID;
    features.importance = IMPEDIMENT_IMPORTANCE;
    // Sorting by importance descending puts the most important impediment at the top when the list
    // opens.
    features.defaultSort = IMPEDIMENT_IMPORTANCE;
    features.defaultSortDescending = true;
    // The story list's words: the users know the refusal by them.
    features.dragRefusalText
        = tr_("Click to Importance column header to reorder stories using Drag and Drop.");
    features.saveImportancesErrorText = tr_("Error saving importances to database.");
    features.leaveCheckText = tr_(
        "Impediment Importances (ordering) have been changed.&&Do you want to save impediment importances?");
    features.copyItemText = tr_("Copy selected impediments to clipboard");
    // The shared delete's texts and cursor, as DeleteSelectedRows has them.
    features.deleteErrorText = tr_("Error deleting selected records");
    features.deleteLeftoverText = SelectedRowsLeftoverText;
    features.deleteRestoresCursor = true;
    features.saveImportancesX = 248;
    features.designSize = { 520, 272 };
    return features;
}

} // namespace

ImpedimentBrowse::ImpedimentBrowse(QWidget* parent)
    : WorkItemPanel(impedimentFeatures(), parent)
{
    setObjectName(QStringLiteral("impediment_list"));
    SetupColumns();
    // "0" maps to Null, so an unresolved row shows an empty cell rather than a word.
    resolved_map.Add(mv::Value("0"), mv::Value());
    resolved_map.Add(mv::Value("1"), mv::Value(tr_("Resolved")));
}

ImpedimentBrowse::~ImpedimentBrowse() = default;

void ImpedimentBrowse::SetupColumns()
{
    using Kind = mv::ListDisplayKind;
    // Both login columns share this converter built from login_map, which reloadConverters
    // refills.
    const mv::ListConverter loginName = ToConverter(login_map);
    // Notes and the three dates start hidden; the other five columns show from the first load.
    AddWorkItemColumns(m_array,
        {
            { IMPEDIMENT_NAME, "Name", 10 },
            { IMPEDIMENT_IMPORTANCE, "Importance", 4, Kind::Number },
            { IMPEDIMENT_CREATED_LOGIN_ID, "Created By", 5, Kind::Text, loginName },
            { IMPEDIMENT_ASSIGNED_LOGIN_ID, "Assigned To", 5, Kind::Text, loginName },
            { IMPEDIMENT_RESOLVED, "Resolved", 7, Kind::Text, ToConverter(resolved_map) },
            { IMPEDIMENT_NOTES, "Notes", 4, Kind::Text, {}, HiddenAtStart },
            { IMPEDIMENT_DATE_ENTERED, "Entered", 5, Kind::Date, {}, HiddenAtStart },
            { IMPEDIMENT_DATE_LAST_CHANGE, "Last Change", 5, Kind::Date, {}, HiddenAtStart },
            { IMPEDIMENT_DATE_RESOLVED, "Date Resolved", 5, Kind::Date, {}, HiddenAtStart },
        });
}

bool ImpedimentBrowse::Load(const mv::Value& productId)
{
    // The product is kept even when the load then fails, so LoadedProduct and the next addRecord
    // use the newly asked product.
    product_id = productId;
    // The condition passed to LoadData matches rows whose IMPEDIMENT_PRODUCT_ID equals productId.
    return LoadData(IMPEDIMENT_PRODUCT_ID == productId);
}

void ImpedimentBrowse::reloadConverters()
{
    LoadLoginMap(login_map);
}

bool ImpedimentBrowse::editRecord(const mv::Value& key)
{
    // The dialog lives only for this call: Edit runs it and returns whether OK saved.
    ImpedimentEdit editor(this);
    return editor.Edit(key);
}

mv::Value ImpedimentBrowse::addRecord(double importance)
{
    ImpedimentEdit editor(this);
    // The new impediment goes to the loaded product with the importance the panel chose; Null
    // comes back when nothing was saved.
    return editor.Add(product_id, importance);
}
