#pragma once

#include "framework/sql/SqlBool.h"

#include <string>

namespace mv {

// delete from <table> where <condition>
class SqlDelete {
public:
    explicit SqlDelete(SqlId table);

    // Without a condition (or with the empty one) every row goes.
    SqlDelete& where(const SqlBool& condition);

    std::string text() const;

private:
    std::string m_table;
    SqlBool m_where;
};

} // namespace mv
