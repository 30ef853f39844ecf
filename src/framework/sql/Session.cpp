#include "framework/sql/Session.h"

#include <libpq-fe.h>

#include "framework/sql/HostLookup.h"
#include "framework/sql/StatementWait.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <utility>
#include <vector>

namespace mv {

namespace {

Session* g_defaultSession = nullptr;

// Between these waits the caller's events are served, so the interface stays alive.
constexpr int ConnectPollMilliseconds = 50;

// libpq's own messages end in a newline and indent their follow-on lines with a
// tab, which a message box shows as a stray indent.
std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (std::size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at + 1))
        text.erase(at + 1, 1);
    return text;
}

// The cursors read dates as ISO text and doubles as the digits that give back the same
// double; the server writes both as the session's settings say, and another site may set
// those otherwise (PGDATESTYLE or PGOPTIONS in the environment, ALTER DATABASE or ALTER
// ROLE ... SET). "14.12.2026" would read as no date, "14-12-2026" as a day of the year 14,
// and with extra_float_digits at 0 or below a double would come back cut to 15 digits; a
// save would then write the damage back. So every connection, a reconnect too, sets these
// two output formats and nothing else: "ISO" keeps the day-month order the user set, which
// only governs dates typed in that order, and this layer writes ISO dates. A SET rather
// than an "options" keyword: libpq keeps one value per keyword, so ours would replace the
// options of the user's connect string or PGOPTIONS. 3 rather than 1 for servers before
// 12, which write all 17 digits only at 3.
const char* const ValueFormats = "SET DateStyle TO ISO; SET extra_float_digits TO 3";

// libpq prints server notices (such as "there is no transaction in progress") to
// stderr by default; nothing in a desktop program reads that.
void ignoreNotice(void*, const char*) { }

// The host libpq would look up for this connect string (the environment's when the
// string names none); empty when it would look up nothing: a socket folder, an
// address, a list of hosts, or an address given beside the name.
std::string hostToLookUp(const std::string& connectString)
{
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(connectString.c_str(), &parseError);
    PQfreemem(parseError);
    if (!options)
        return {}; // libpq says what is wrong with it when it connects
    // As libpq does, the environment stands in only for a keyword the string leaves out:
    // an empty host written in it means the local socket, whatever PGHOST says.
    const char* host = std::getenv("PGHOST");
    const char* address = std::getenv("PGHOSTADDR");
    std::string hostText;
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (option->val && std::strcmp(option->keyword, "host") == 0)
            host = option->val;
        else if (option->val && std::strcmp(option->keyword, "hostaddr") == 0)
            address = option->val;
    }
    const bool addressGiven = address && *address;
    if (host)
        hostText = host;
    PQconninfoFree(options);
    return addressGiven || !HostLookup::needsLookup(hostText) ? std::string() : hostText;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

} // namespace

namespace sqlerrors {

SqlError notConnected(const std::string& statement)
{
    return { "The database session is not connected.", statement, "08003" };
}

SqlError nulCharacter(const std::string& statement)
{
    // The text is not sent: libpq would end it at the NUL and run a different statement.
    return { "The statement contains a NUL character, which the database cannot store.", statement, "22021" };
}

SqlError connectionLost(const SqlError& cause)
{
    std::string message = "The connection to the database was lost.";
    if (!cause.message.empty())
        message += "\n" + cause.message;
    return { message, cause.statement, "08006" };
}

SqlError serverUnreachable(const std::string& statement, const std::string& libpqMessage)
{
    std::string message = "The database server cannot be reached.";
    if (!libpqMessage.empty())
        message += "\n" + libpqMessage;
    return { message, statement, "08001" };
}

SqlError fromResult(const PGresult* result, pg_conn* connection, const std::string& statement)
{
    SqlError error;
    error.statement = statement;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary) {
        error.message = primary;
        if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
            error.message += std::string("\n") + detail;
    } else if (result && *PQresultErrorMessage(result)) {
        error.message = trimmed(PQresultErrorMessage(result));
    } else {
        error.message = trimmed(connection ? PQerrorMessage(connection) : "");
    }
    if (error.message.empty())
        error.message = "The database did not answer.";
    if (const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr)
        error.sqlState = state;
    return error;
}

bool succeeded(const PGresult* result)
{
    if (!result)
        return false;
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

} // namespace sqlerrors

Session::~Session()
{
    close();
    if (g_defaultSession == this)
        g_defaultSession = nullptr;
}

bool Session::waitForSocket(bool forReading, const std::function<void()>& serviceEvents) const
{
    pollfd descriptor { PQsocket(m_connection), static_cast<short>(forReading ? POLLIN : POLLOUT), 0 };
    if (descriptor.fd < 0)
        return false;
    for (;;) {
        const int ready = ::poll(&descriptor, 1, ConnectPollMilliseconds);
        if (serviceEvents)
            serviceEvents();
        if (ready > 0 || m_openCancelled)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool Session::open(const std::string& connectString, const std::function<void()>& serviceEvents)
{
    close();
    clearError();
    m_openCancelled = false;
    HostAddresses target;
    if (!lookUpHost(connectString, serviceEvents, target))
        return false;
    // The connect string comes first so that the addresses looked up and the encoding we
    // send in cannot be overridden by it: of repeated keywords libpq keeps the last.
    std::vector<const char*> keywords { "dbname" };
    std::vector<const char*> values { connectString.c_str() };
    if (!target.addresses.empty()) {
        keywords.insert(keywords.end(), { "host", "hostaddr" });
        values.insert(values.end(), { target.hosts.c_str(), target.addresses.c_str() });
    }
    keywords.insert(keywords.end(), { "client_encoding", nullptr });
    values.insert(values.end(), { "UTF8", nullptr });
    m_connection = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (!m_connection) {
        recordError({ "Out of memory while connecting to the database.", {}, {} });
        return false;
    }
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(m_connection) != CONNECTION_BAD && state != PGRES_POLLING_OK
        && state != PGRES_POLLING_FAILED) {
        if (!waitForSocket(state == PGRES_POLLING_READING, serviceEvents) || m_openCancelled)
            break;
        state = PQconnectPoll(m_connection);
    }
    if (m_openCancelled)
        return openCancelled();
    if (PQstatus(m_connection) != CONNECTION_OK) {
        SqlError error = sqlerrors::fromResult(nullptr, m_connection, {});
        close();
        recordError(std::move(error));
        return false;
    }
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
    if (fixValueFormats({}))
        return true;
    close();
    return false;
}

// Every address of the name goes to libpq (the name once for each), so it tries them
// in turn as it would have after a lookup of its own.
bool Session::lookUpHost(
    const std::string& connectString, const std::function<void()>& serviceEvents, HostAddresses& target)
{
    const std::string host = hostToLookUp(connectString);
    if (host.empty())
        return true;
    const HostLookup lookup(host);
    while (!lookup.waitFor(ConnectPollMilliseconds)) {
        if (serviceEvents)
            serviceEvents();
        if (m_openCancelled)
            return openCancelled();
    }
    const HostLookup::Answer& answer = lookup.answer();
    if (answer.addresses.empty()) {
        // libpq's own wording for the same failure.
        recordError({ "could not translate host name \"" + host + "\" to address: " + answer.error, {}, {} });
        return false;
    }
    target.hosts = joined(std::vector<std::string>(answer.addresses.size(), host));
    target.addresses = joined(answer.addresses);
    return true;
}

bool Session::openCancelled()
{
    close();
    recordError({ "The connection attempt was cancelled.", {}, {} });
    return false;
}

void Session::close()
{
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
}

bool Session::isOpen() const
{
    return m_connection && PQstatus(m_connection) == CONNECTION_OK;
}

std::string Session::user() const
{
    const char* name = m_connection ? PQuser(m_connection) : nullptr;
    return name ? name : "";
}

void Session::setDefault(Session* session)
{
    g_defaultSession = session;
}

Session& Session::defaultSession()
{
    static Session unconnected;
    return g_defaultSession ? *g_defaultSession : unconnected;
}

void Session::clearError()
{
    m_hasError = false;
    m_error = {};
}

void Session::recordError(SqlError error)
{
    if (m_connection && PQstatus(m_connection) == CONNECTION_BAD && !error.isConnectionFailure()) {
        error = sqlerrors::connectionLost(error);
        ++m_connectionLosses;
        if (m_inTransaction)
            m_transactionCut = true;
    }
    if (m_hasError)
        return;
    m_hasError = true;
    m_error = std::move(error);
}

bool Session::readyFor(const std::string& statement)
{
    if (!ensureConnection(statement))
        return false;
    if (statement.find('\0') != std::string::npos) {
        recordError(sqlerrors::nulCharacter(statement));
        return false;
    }
    logStatement(statement);
    return true;
}

bool Session::ensureConnection(const std::string& statement)
{
    if (!m_connection) {
        recordError(sqlerrors::notConnected(statement));
        return false;
    }
    if (m_transactionCut) {
        recordError(sqlerrors::connectionLost({ {}, statement, {} }));
        return false;
    }
    return PQstatus(m_connection) != CONNECTION_BAD || reconnect(statement);
}

void Session::replaceConnection(const std::string& statement)
{
    if (m_inTransaction)
        m_transactionCut = true;
    reconnect(statement);
    PQsetnonblocking(m_connection, 0);
}

bool Session::reconnect(const std::string& statement)
{
    if (PQresetStart(m_connection)) {
        StatementWait wait(m_connection, StatementWait::OnGivingUp::Stop);
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED && !wait.givenUp()) {
            if (!wait.waitForSocket(state == PGRES_POLLING_READING ? POLLIN : POLLOUT))
                break;
            state = PQresetPoll(m_connection);
        }
    }
    if (PQstatus(m_connection) == CONNECTION_OK)
        return fixValueFormats(statement);
    recordError(sqlerrors::serverUnreachable(statement, trimmed(PQerrorMessage(m_connection))));
    return false;
}

bool Session::fixValueFormats(const std::string& statement)
{
    // A connection replaced in the middle of a pipeline may still be in non-blocking mode.
    if (PQsetnonblocking(m_connection, 0) != 0 || !PQsendQuery(m_connection, ValueFormats)) {
        recordError(sqlerrors::fromResult(nullptr, m_connection, statement));
        return false;
    }
    SqlResult result;
    if (!takeLastResult(statement, result))
        return false;
    if (sqlerrors::succeeded(result.get()))
        return true;
    recordError(sqlerrors::fromResult(result.get(), m_connection, statement));
    return false;
}

bool Session::awaitResult()
{
    // A result that has already arrived needs no wait: a large select read row by
    // row finds most of its rows in libpq's buffer, and a wait per row (a clock
    // read at least) would be a cost of every row.
    if (!PQisBusy(m_connection))
        return true;
    StatementWait wait(m_connection);
    while (PQisBusy(m_connection)) {
        if (!wait.waitForSocket(POLLIN) || !PQconsumeInput(m_connection))
            return false;
    }
    return true;
}

// PQexec's answer, without blocking: the last result of the statement text.
// False (with the error recorded) when the connection broke before the answer.
bool Session::takeLastResult(const std::string& statement, SqlResult& last)
{
    for (;;) {
        if (!awaitResult()) {
            recordError(sqlerrors::fromResult(nullptr, m_connection, statement));
            return false;
        }
        SqlResult next(PQgetResult(m_connection));
        if (!next)
            return true;
        last = std::move(next);
    }
}

SqlResult Session::run(const std::string& statement)
{
    m_affectedRows = 0;
    if (!readyFor(statement))
        return {};
    SqlResult result;
    if (!PQsendQuery(m_connection, statement.c_str())) {
        recordError(sqlerrors::fromResult(nullptr, m_connection, statement));
        return {};
    }
    if (!takeLastResult(statement, result))
        return {};
    if (!sqlerrors::succeeded(result.get())) {
        recordError(sqlerrors::fromResult(result.get(), m_connection, statement));
        return {};
    }
    m_affectedRows = result.rowsAffected();
    return result;
}

bool Session::begin()
{
    // Marked before it is sent: a connection found lost at the begin (the server went
    // away while the program was idle) cuts the transaction off like a loss later on.
    // Otherwise the statements meant for it would run one by one on the new
    // connection, each committed on its own, and a failed save would be half written.
    m_inTransaction = true;
    if (run("begin"))
        return true;
    m_transactionCut = true;
    return false;
}

bool Session::commit()
{
    m_inTransaction = false;
    if (std::exchange(m_transactionCut, false)) {
        recordError(sqlerrors::connectionLost({ {}, "commit", {} }));
        return false;
    }
    const SqlResult result = run("commit");
    if (!result)
        return false;
    if (result.commandTag() == "ROLLBACK") {
        recordError(
            { "The transaction was rolled back, because a statement in it had failed.", "commit", "25P02" });
        return false;
    }
    return true;
}

bool Session::rollback()
{
    m_inTransaction = false;
    if (std::exchange(m_transactionCut, false))
        return true;
    return static_cast<bool>(run("rollback"));
}

} // namespace mv
