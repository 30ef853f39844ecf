/*
 * Owns one libpq result and frees it on destruction or move-assignment; an empty holder answers
 * zero for every count.
 */
#include "framework/sql/SqlResult.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace mv {

SqlResult::~SqlResult()
{
    release();
}

SqlResult::SqlResult(SqlResult&& other) noexcept
    : m_result(other.m_result)
{
    other.m_result = nullptr;
}

SqlResult& SqlResult::operator=(SqlResult&& other) noexcept
{
    // Without this guard, a self-move would free the result and then keep the dangling pointer.
    if (this != &other) {
        release();
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

void SqlResult::release()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
}

int SqlResult::rowCount() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int SqlResult::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

int SqlResult::rowsAffected() const
{
    // PQcmdTuples gives an empty string for commands without a count, and atoi reads that as 0.
    return m_result ? std::atoi(PQcmdTuples(m_result)) : 0;
}

std::string SqlResult::commandTag() const
{
    return m_result ? PQcmdStatus(m_result) : "";
}

} // namespace mv
