#include "common/LookupLoaders.h"

#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"
#include "framework/ui/DropList.h"

void LoadProductList(mv::DropList& list)
{
    list.clearEntries();
    mv::SqlCursor cursor;
    if (!cursor.execute(mv::SqlSelect(mv::SqlSet{PRODUCT_ID, PRODUCT_NAME}).from(PRODUCT)))
        return;
    while (cursor.fetch())
        list.add(cursor[0], cursor[1]);
}
