/*
 * Fills drop lists and id-to-name map converters from the product, login, sprint and milestone
 * tables, each loader running one select and adding its rows as key/label pairs. The map loaders
 * share FillMap, which clears the map first, so a failed select leaves it empty. The state list
 * runs no select: it takes three fixed numbers shown through the shared work-item state converter.
 */
#include "common/LookupLoaders.h"

#include "common/ConvertWorkItemState.h"
#include "common/MapConvert.h"
#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"
#include "framework/ui/DropList.h"

bool LoadProductList(mv::DropList& list)
{
    list.clearEntries();
    mv::SqlCursor cursor;
    // The list was already cleared, so a failed select returns false with an empty list.
    if (!cursor.execute(mv::SqlSelect(mv::SqlSet { PRODUCT_ID, PRODUCT_NAME }).from(PRODUCT)))
        return false;
    while (cursor.fetch())
        list.add(cursor[0], cursor[1]);
    return true;
}

namespace {

void FillMap(MapConvert& map, const mv::SqlSelect& select)
{
    map.Clear();
    mv::SqlCursor cursor;
    if (!cursor.execute(select))
        return;
    // Reserving the row count up front avoids rehashing while the rows are added.
    map.Reserve(cursor.rowCount());
    while (cursor.fetch())
        map.Add(cursor[0], cursor[1]);
}

} // namespace

void LoadLoginMap(MapConvert& map)
{
    FillMap(map, mv::SqlSelect(LOGIN_ID, LOGIN_REALNAME).from(LOGIN));
}

void LoadLoginList(mv::DropList& list)
{
    list.clearEntries();
    mv::SqlCursor cursor;
    if (cursor.execute(mv::SqlSelect(LOGIN_ID, LOGIN_REALNAME).from(LOGIN).orderBy(LOGIN_REALNAME))) {
        while (cursor.fetch())
            list.add(cursor[0], cursor[1]);
    }
    list.add(mv::Value(), mv::Value());
}

void LoadSprintMap(MapConvert& map, const mv::Value& productId)
{
    FillMap(map, mv::SqlSelect(SPRINT_ID, SPRINT_NAME).from(SPRINT).where(SPRINT_PRODUCT_ID == productId));
}

void LoadMilestoneMap(MapConvert& map, const mv::Value& productId)
{
    FillMap(map,
        mv::SqlSelect(MILESTONE_ID, MILESTONE_NAME).from(MILESTONE).where(MILESTONE_PRODUCT_ID == productId));
}

void InitWorkItemStateList(mv::DropList& list)
{
    list.clearEntries();
    for (const int state : { 0, 1, 2 })
        list.add(state);
    list.setConverter(ToConverter(GetWorkItemStateConvert()));
}
