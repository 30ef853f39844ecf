#pragma once

#include "db/SchemaTables.h"
#include "framework/sql/SqlId.h"

#include <vector>

// One id per table and column of the database, named as it is, upper case.
#define MV_DECLARE_COLUMN_ID(name, kind) inline constexpr mv::SqlId name { #name };
#define MV_DECLARE_TABLE_IDS(table, columns)                                                                 \
    inline constexpr mv::SqlId table { #table };                                                             \
    columns(MV_DECLARE_COLUMN_ID)
MV_SCHEMA(MV_DECLARE_TABLE_IDS)
#undef MV_DECLARE_TABLE_IDS
#undef MV_DECLARE_COLUMN_ID

// Every table and column id in the order of the table script, each table before its columns.
const std::vector<mv::SqlId>& AllSchemaIds();
