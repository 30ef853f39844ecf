#pragma once

#include "framework/sql/StatementWait.h"

#include <functional>
#include <string>

struct pg_conn;

namespace mv {
class Session;
}

// Cuts the program's connection at a chosen point of a change, the way a server
// restart or a network loss would: the program's statement is made to wait there
// (on an advisory lock this object holds, on a name or a table lock one of its
// transactions took), and once the wait reaches the program's wait handler, the
// program's backend is terminated. The program then finds its connection gone in
// the middle of the change.
//
// The counting trigger sits on every table of the public schema; its bookkeeping
// lives in a schema of its own ("fault"), so the program's tables stay as they are.
class FaultInjector : public mv::StatementWaitHandler {
public:
    // Becomes the statement wait handler while it lives.
    FaultInjector(const std::string& connectString, mv::Session& program);
    ~FaultInjector() override;
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // Puts the counting trigger on every table the public schema has now.
    void installWriteTriggers();

    // The n-th row the program writes from now on (insert, update or delete) waits.
    void cutAtWrite(int n);
    // The n-th row the program writes from now on (insert, update or delete) is refused by
    // the server with an error naming the row's number and table ("the server refuses row
    // n of story"), as a constraint or a trigger of another application would refuse it.
    void refuseAtWrite(int n);
    // The n-th row the program writes from now on waits, and the user gives the wait up:
    // the server cancels the statement.
    void giveUpAtWrite(int n);
    // A commit of a transaction that wrote a row is refused by the server ("the server
    // refuses the commit of a row of story"), as a deferred constraint refuses it. Puts a
    // deferred trigger on every table the public schema has now.
    void refuseCommits();
    // The program's statement that creates the table or index of this name waits:
    // a transaction of ours took the name first.
    void cutAtCreationOf(const std::string& name);
    // The program's first statement that needs more than reading the table waits.
    void cutAtTable(const std::string& table);
    // Cuts the program's connection now, as a server restart between two actions does.
    void cutNow();
    // No more cuts; a transaction that held a name or table goes.
    void disarm();

    // Whether the program's connection was cut since the last arming.
    bool cut() const { return m_cut; }
    // Whether the user gave a wait up since the last arming.
    bool gaveUp() const { return m_gaveUp; }
    // The rows the program wrote since the last arming (the one that waited among them).
    int writes() const;

    // Every row of every public table, sorted, one line each, under its table's name.
    std::string contents() const;

    bool waiting() override;
    void finished() override { }

private:
    void arm();
    std::string query(const std::string& sql) const;

    mv::Session& m_program;
    std::string m_connectString;
    mv::StatementWaitHandler* m_previousHandler = nullptr;
    pg_conn* m_connection = nullptr;
    bool m_armed = false;
    bool m_holding = false; // a transaction of ours holds a name or a table
    bool m_cut = false;
    bool m_givingUp = false; // the user gives the armed wait up rather than the connection being cut
    bool m_gaveUp = false;
    // The write whose trigger waits on our lock; 0 when the wait is on a name or a table.
    int m_writePoint = 0;
};

// What a run over every fault point of a change found.
struct FaultRunResult {
    int points = 0; // the cuts or refusals made, one per write of the change
    int writes = 0; // the rows the change wrote when it ran through
};

// Runs the change once per write it makes: the first run is cut at its first write,
// the next at its second, and so on, until a run writes everything without meeting
// the cut. After every cut, afterCut checks what must hold (the database as it was,
// the loss reported); the run that goes through shows that the program recovered.
FaultRunResult CutAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterCut);

// As CutAtEveryWrite, with the server refusing the write instead of the connection being cut.
FaultRunResult RefuseAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterRefusal);

// As CutAtEveryWrite, with the user giving up the wait instead of the connection being cut.
FaultRunResult GiveUpAtEveryWrite(FaultInjector& injector, const std::function<void()>& change,
    const std::function<void(int point)>& afterGivingUp);
