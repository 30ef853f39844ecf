#pragma once

#include "framework/sql/FieldVisitor.h"
#include "framework/sql/SqlVal.h"

#include <string>
#include <vector>

namespace mv {

// insert into <table>(<columns>) values (<values>)
class SqlInsert {
public:
    explicit SqlInsert(SqlId table);
    // Every column of a record with its field's value, into the record's table.
    static SqlInsert record(const Fields& record);
    // The same without the record's first column, its key, so the server draws a new id.
    static SqlInsert recordWithoutKey(const Fields& record);

    SqlInsert& set(SqlId column, const SqlVal& value);

    std::string text() const;

private:
    SqlInsert() = default;
    static SqlInsert fromRecord(const Fields& record, bool withKey);

    std::string m_table;
    std::vector<std::string> m_columns;
    std::vector<std::string> m_values;
};

} // namespace mv
