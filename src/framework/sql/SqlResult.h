#pragma once

#include <string>

struct pg_result;

namespace mv {

// Owns one libpq result.
class SqlResult {
public:
    SqlResult() = default;
    explicit SqlResult(pg_result* result)
        : m_result(result)
    {
    }
    ~SqlResult();
    SqlResult(SqlResult&& other) noexcept;
    SqlResult& operator=(SqlResult&& other) noexcept;
    SqlResult(const SqlResult&) = delete;
    SqlResult& operator=(const SqlResult&) = delete;

    pg_result* get() const { return m_result; }
    explicit operator bool() const { return m_result != nullptr; }

    int rowCount() const;
    int columnCount() const;
    // The number of rows the statement inserted, updated or deleted (0 when it says none).
    int rowsAffected() const;
    // "INSERT 0 1", "UPDATE 3", "ROLLBACK", ...
    std::string commandTag() const;

private:
    void release();

    pg_result* m_result = nullptr;
};

} // namespace mv
