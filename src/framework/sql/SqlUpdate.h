#pragma once

#include "framework/sql/SqlBool.h"
#include "framework/sql/SqlVal.h"

#include <string>

namespace mv {

// update <table> set <column> = <value>, ...[ where <condition>]
class SqlUpdate {
public:
    explicit SqlUpdate(SqlId table);

    SqlUpdate& set(SqlId column, const SqlVal& value);
    // Without a condition (or with the empty one) every row changes; the true
    // condition is written out as " where 0=0".
    SqlUpdate& where(const SqlBool& condition);

    std::string text() const;

private:
    std::string m_table;
    std::string m_assignments;
    SqlBool m_where;
};

} // namespace mv
