/*
 * Generates, from the table description, one plain record struct per table. Every field starts as
 * the null value of its kind, which nullOf supplies. VisitColumns hands each field to a
 * FieldVisitor together with its column name, and VisitFields first names the table and then
 * visits the columns. TaskRecordList keeps its own heap copies of task records.
 */
#pragma once

#include "db/SchemaTables.h"
#include "framework/sql/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace schema_detail {
using Int64 = std::int64_t;
using Int = std::int32_t;
using Double = double;
using String = std::string;
using Date = mv::Date;
// Only the five kinds below have a definition, so a column given any other kind in the description
// fails to build once its record field asks for a null value.
template <typename T> constexpr T nullOf();
template <> constexpr Int64 nullOf<Int64>()
{
    return mv::NullInt64;
}
template <> constexpr Int nullOf<Int>()
{
    return mv::NullInt;
}
template <> constexpr Double nullOf<Double>()
{
    return mv::NullDouble;
}
// A null String is the empty string, so a column holding an empty text reads as null too.
template <> inline String nullOf<String>()
{
    return {};
}
template <> constexpr Date nullOf<Date>()
{
    return {};
}
} // namespace schema_detail

// One record type per table, S_<TABLE>, with one field per column in column order.
// Construction and Clear() leave every field Null.
#define MV_RECORD_FIELD(name, kind) schema_detail::kind name = schema_detail::nullOf<schema_detail::kind>();
// Each visited name is the prefix followed by the column name. VisitFields passes an empty prefix,
// so there the visited names equal the column ids.
#define MV_RECORD_VISIT(name, kind) visitor.field((prefix + #name).c_str(), mv::FieldRef(name));
// The columns macro expands twice: once into the field declarations and once into the body of
// VisitColumns. Both expansions therefore follow the same column order. Clear assigns a freshly
// built record, which puts every field back to its null value.
#define MV_DECLARE_RECORD(tableId, columns)                                                                  \
    struct S_##tableId {                                                                                     \
        static constexpr const char* TableName = #tableId;                                                   \
        columns(MV_RECORD_FIELD) void VisitColumns(mv::FieldVisitor& visitor, const std::string& prefix)     \
        {                                                                                                    \
            columns(MV_RECORD_VISIT)                                                                         \
        }                                                                                                    \
        void VisitFields(mv::FieldVisitor& visitor)                                                          \
        {                                                                                                    \
            visitor.table(TableName);                                                                        \
            VisitColumns(visitor, std::string());                                                            \
        }                                                                                                    \
        void Clear() { *this = S_##tableId(); }                                                              \
    };
MV_SCHEMA(MV_DECLARE_RECORD)
#undef MV_DECLARE_RECORD
#undef MV_RECORD_VISIT
#undef MV_RECORD_FIELD

// An owning list of task records (the tasks of a story being cloned).
class TaskRecordList {
public:
    // Each record is copied into its own allocation. References returned by operator[] stay valid
    // across later Adds, because a growing vector moves only the pointers.
    void Add(const S_TASK& task) { m_tasks.push_back(std::make_unique<S_TASK>(task)); }
    std::size_t GetCount() const { return m_tasks.size(); }
    // i must be below GetCount().
    const S_TASK& operator[](std::size_t i) const { return *m_tasks[i]; }

private:
    std::vector<std::unique_ptr<S_TASK>> m_tasks;
};
