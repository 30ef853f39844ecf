/*
 * Reads the whole public schema through a connection of its own. One query returns the table names
 * sorted and comma-joined, then one query per table returns its rows as text, sorted and
 * newline-joined. A connection or query error throws std::runtime_error once the libpq objects are
 * freed.
 */
#include "support/DatabaseContents.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace {

std::string firstValue(PGconn* connection, const std::string& sql)
{
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string error = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error("reading the database contents failed: " + sql + ": " + error);
    }
    // No row, or a null value, gives an empty string; string_agg over no tables is null, so an
    // empty schema yields an empty result.
    std::string value = PQntuples(result) > 0 && !PQgetisnull(result, 0, 0) ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return value;
}

} // namespace

std::string DatabaseContents(const std::string& connectString)
{
    PGconn* connection = PQconnectdb(connectString.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string error = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("reading the database contents failed: " + error);
    }
    const std::string tables = firstValue(connection,
        "select string_agg(tablename, ',' order by tablename) from pg_tables where schemaname = 'public'");
    std::string all;
    std::size_t start = 0;
    while (start < tables.size()) {
        std::size_t end = tables.find(',', start);
        if (end == std::string::npos)
            end = tables.size();
        const std::string table = tables.substr(start, end - start);
        all += table + ":\n"
            + firstValue(connection,
                "select coalesce(string_agg(t::text, E'\\n' order by t::text), '') from public.\"" + table
                    + "\" t")
            + "\n";
        start = end + 1;
    }
    PQfinish(connection);
    return all;
}
