/*
 * Builds the flat list of table and column ids once, on first call, from the schema description.
 */
#include "db/SchemaIds.h"

const std::vector<mv::SqlId>& AllSchemaIds()
{
#define MV_LIST_COLUMN(name, kind) name,
#define MV_LIST_TABLE(table, columns) table, columns(MV_LIST_COLUMN)
    static const std::vector<mv::SqlId> ids { MV_SCHEMA(MV_LIST_TABLE) };
#undef MV_LIST_TABLE
#undef MV_LIST_COLUMN
    return ids;
}
