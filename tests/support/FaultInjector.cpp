/*
 * Injects faults into the program's writes through a second libpq connection. The constructor
 * creates the fault schema with its plan row, write sequence and trigger functions, takes the
 * advisory lock for the whole of its life, and becomes the statement wait handler. Each arming
 * method restarts the sequence and sets the plan, so the row triggers either make the chosen write
 * wait on that lock or raise an error. When the program's statement then waits, waiting() either
 * terminates the program's backend or reports a give-up. FailAtEveryWrite repeats a change, moving
 * the fault one write later each run, until a run gets through without meeting it.
 */
#include "support/FaultInjector.h"

#include "framework/sql/Session.h"
#include "support/DatabaseContents.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <stdexcept>

namespace {

// The advisory lock a cut write waits on; held by the injector all its life.
constexpr const char* LockKey = "717171";

// The trigger counts rows in a sequence, which a rolled-back change does not undo.
const char* const SetupSql
    = "set client_min_messages to warning;"
      "create schema if not exists fault;"
      "create table if not exists fault.plan (at_write integer not null);"
      "alter table fault.plan add column if not exists refuse_write integer not null default 0;"
      "alter table fault.plan add column if not exists refuse_commit boolean not null default false;"
      "insert into fault.plan select 0 where not exists (select 1 from fault.plan);"
      "create sequence if not exists fault.writes;"
      "create or replace function fault.point() returns trigger language plpgsql as $$"
      " declare written bigint := nextval('fault.writes'); begin"
      " if written = (select at_write from fault.plan) then"
      " perform pg_advisory_xact_lock(717171); end if;"
      " if written = (select refuse_write from fault.plan) then"
      " raise exception 'the server refuses row % of %', written, TG_TABLE_NAME; end if;"
      " return null; end $$;"
      "create or replace function fault.at_commit() returns trigger language plpgsql as $$ begin"
      " if (select refuse_commit from fault.plan) then"
      " raise exception 'the server refuses the commit of a row of %', TG_TABLE_NAME; end if;"
      " return null; end $$;";

// Drops each trigger before creating it, so running this again after new tables appear still
// leaves one counting trigger per table. The trigger is per row: a statement touching three rows
// advances the count by three.
const char* const TriggersSql
    = "do $$ declare t text; begin"
      " for t in select tablename from pg_tables where schemaname = 'public' loop"
      " execute format('drop trigger if exists fault_point on public.%I', t);"
      " execute format('create trigger fault_point after insert or update or delete on public.%I"
      " for each row execute function fault.point()', t);"
      " end loop; end $$";

// Kept apart from the counting triggers: a table with deferred trigger events pending
// cannot be altered in the same transaction, as a schema upgrade does.
const char* const CommitTriggersSql
    = "do $$ declare t text; begin"
      " for t in select tablename from pg_tables where schemaname = 'public' loop"
      " execute format('drop trigger if exists fault_commit on public.%I', t);"
      " execute format('create constraint trigger fault_commit after insert or update or delete on public.%I"
      " deferrable initially deferred for each row execute function fault.at_commit()', t);"
      " end loop; end $$";

} // namespace

FaultInjector::FaultInjector(const std::string& connectString, mv::Session& program)
    : m_program(program)
    , m_connectString(connectString)
{
    m_connection = PQconnectdb(connectString.c_str());
    if (PQstatus(m_connection) != CONNECTION_OK)
        throw std::runtime_error(
            "fault injector cannot connect: " + std::string(PQerrorMessage(m_connection)));
    query(SetupSql);
    // A session-level advisory lock lasts until this connection closes, so the trigger's
    // transaction-level request for the same key blocks until the program's backend is terminated
    // or its statement cancelled.
    query(std::string("select pg_advisory_lock(") + LockKey + ")");
    mv::setStatementWaitHandler(this);
}

FaultInjector::~FaultInjector()
{
    mv::setStatementWaitHandler(nullptr);
    PQfinish(m_connection);
}

std::string FaultInjector::query(const std::string& sql) const
{
    // Returns the first column of the first row, or an empty string, and throws on any status but
    // tuples or command OK, after clearing the result.
    PGresult* result = PQexec(m_connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::string value;
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0 && !PQgetisnull(result, 0, 0))
        value = PQgetvalue(result, 0, 0);
    const std::string error = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error("fault injector SQL failed: " + sql + ": " + error);
    return value;
}

void FaultInjector::installWriteTriggers()
{
    query(TriggersSql);
}

void FaultInjector::arm()
{
    // Rolls back any name or table transaction of an earlier arming and zeroes the plan before the
    // new fault is set.
    disarm();
    // With is_called false, the next nextval returns 1, so the first row written after arming is
    // write 1, and writes() reports 0 until then.
    query("select setval('fault.writes', 1, false)");
    m_armed = true;
    m_cut = false;
    m_givingUp = false;
    m_gaveUp = false;
    m_writePoint = 0;
}

void FaultInjector::cutAtWrite(int n)
{
    arm();
    query("update fault.plan set at_write = " + std::to_string(n));
    m_writePoint = n;
}

void FaultInjector::giveUpAtWrite(int n)
{
    cutAtWrite(n);
    // Set after cutAtWrite, because the arm call inside it clears m_givingUp.
    m_givingUp = true;
}

void FaultInjector::refuseAtWrite(int n)
{
    arm();
    query("update fault.plan set refuse_write = " + std::to_string(n));
}

void FaultInjector::refuseCommits()
{
    // The deferred triggers stay on the tables after disarm, which only turns refuse_commit off.
    query(CommitTriggersSql);
    arm();
    query("update fault.plan set refuse_commit = true");
}

void FaultInjector::cutAtCreationOf(const std::string& name)
{
    arm();
    // This transaction stays open until disarm rolls it back, so the created table or the taken
    // lock is never committed and others keep waiting on it.
    query("begin");
    m_holding = true;
    // A second transaction creating the same name waits until this one ends.
    query("create table public.\"" + name + "\" (taken integer)");
}

void FaultInjector::cutAtTable(const std::string& table)
{
    arm();
    query("begin");
    m_holding = true;
    // Exclusive mode still lets other sessions read the table, so only statements that need more
    // than reading it wait.
    query("lock table public.\"" + table + "\" in exclusive mode");
}

void FaultInjector::disarm()
{
    if (m_holding)
        query("rollback");
    m_holding = false;
    m_armed = false;
    // The sequence counts from 1, so 0 never matches a write and every trigger check stays off.
    query("update fault.plan set at_write = 0, refuse_write = 0, refuse_commit = false");
}

int FaultInjector::writes() const
{
    return std::stoi(query("select case when is_called then last_value else 0 end from fault.writes"));
}

bool FaultInjector::waiting()
{
    // After one cut, later waits go uncut until the next arming; without a program connection
    // there is no backend to terminate.
    if (!m_armed || m_cut || !m_program.connection())
        return false;
    // On a loaded machine other waits come first (a reconnect still being made, a slow
    // read before the write): only the wait on the armed write is the one to cut.
    if (PQstatus(m_program.connection()) != CONNECTION_OK || PQbackendPID(m_program.connection()) == 0)
        return false;
    // A wait that comes before the armed write is another wait and is left alone: cut at write 3
    // with 2 rows written returns false here. For name and table cuts m_writePoint is 0, so the
    // first wait qualifies.
    if (m_writePoint > 0 && writes() < m_writePoint)
        return false;
    if (m_givingUp) {
        // Returns true, where a cut terminates the backend and returns false; that is how the
        // give-up case reaches the program's wait handling.
        m_gaveUp = true;
        return true;
    }
    cutNow();
    return false;
}

void FaultInjector::cutNow()
{
    m_cut = true;
    const int backend = PQbackendPID(m_program.connection());
    // Waits until the backend is gone, so what it held is free when the program goes on.
    query("select pg_terminate_backend(" + std::to_string(backend) + ", 10000)");
}

std::string FaultInjector::contents() const
{
    // Opens a new connection for each call, so only committed rows are seen, never a table created
    // in a transaction the injector still holds.
    return DatabaseContents(m_connectString);
}

namespace {

enum class WriteFault { Cut, Refusal, GivingUp };

FaultRunResult FailAtEveryWrite(FaultInjector& injector, WriteFault fault,
    const std::function<void()>& change, const std::function<void(int point)>& afterFailure)
{
    FaultRunResult result;
    // Starts at 1 to match the first write counted after arming.
    for (int point = 1;; ++point) {
        switch (fault) {
        case WriteFault::Cut:
            injector.cutAtWrite(point);
            break;
        case WriteFault::Refusal:
            injector.refuseAtWrite(point);
            break;
        case WriteFault::GivingUp:
            injector.giveUpAtWrite(point);
            break;
        }
        change();
        // Refusal example: refusing point 3 in a change that writes only 2 rows gives writes 2,
        // below 3, so that run went through; had it reached row 3, the count would be 3 even after
        // the rollback.
        const int writes = injector.writes();
        // The sequence counts the refused row too: a rolled-back change does not undo it.
        const bool failed = fault == WriteFault::Refusal ? writes >= point
            : fault == WriteFault::Cut                   ? injector.cut()
                                                         : injector.gaveUp();
        // Disarmed before afterFailure, so the checks see the database without a held transaction
        // or an armed plan.
        injector.disarm();
        if (!failed) {
            // A run that met no fault must also have stayed below the point: at point 4, a run
            // with 4 writes and no cut fails the test.
            EXPECT_LT(writes, point) << "write " << point << " was reached but did not fail";
            result.writes = writes;
            return result;
        }
        ++result.points;
        afterFailure(point);
        // Stops after a fatal failure in afterFailure, and caps the loop: the failing run at point
        // 501 is the last.
        if (::testing::Test::HasFatalFailure() || point > 500)
            return result;
    }
}

} // namespace

FaultRunResult CutAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterCut)
{
    return FailAtEveryWrite(injector, WriteFault::Cut, change, afterCut);
}

FaultRunResult RefuseAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterRefusal)
{
    return FailAtEveryWrite(injector, WriteFault::Refusal, change, afterRefusal);
}

FaultRunResult GiveUpAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterGivingUp)
{
    return FailAtEveryWrite(injector, WriteFault::GivingUp, change, afterGivingUp);
}
