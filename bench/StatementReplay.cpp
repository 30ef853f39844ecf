/*
 * Records the statements the default session sends while a StatementCapture lives, and replays
 * such statements through psql from a script in one transaction.
 */
#include "StatementReplay.h"

#include "BenchContext.h"
#include "BenchFailure.h"

#include "framework/sql/Session.h"

#include <QTemporaryDir>

#include <fstream>

StatementCapture::StatementCapture()
{
    mv::Session::defaultSession().setStatementLog(&m_log);
}

StatementCapture::~StatementCapture()
{
    mv::Session::defaultSession().setStatementLog(nullptr);
}

std::vector<std::string> StatementCapture::work() const
{
    std::vector<std::string> work;
    for (const std::string& statement : m_log) {
        // The comparison uses a trimmed, lowercased copy, so " COMMIT " is dropped as well;
        // statements that merely begin with these words are kept.
        const QString word = QString::fromStdString(statement).trimmed().toLower();
        if (word != u"begin" && word != u"commit" && word != u"rollback")
            work.push_back(statement);
    }
    return work;
}

double PsqlReplay(const BenchContext& context, const std::vector<std::string>& statements, bool commit)
{
    QTemporaryDir folder;
    Require(folder.isValid(), "no temporary folder");
    const std::string path = folder.filePath(QStringLiteral("replay.sql")).toStdString();
    {
        std::ofstream out(path);
        // The script opens its own transaction, in place of the program's that work() removed.
        out << "BEGIN;\n";
        for (const std::string& statement : statements)
            out << statement << ";\n";
        out << (commit ? "COMMIT;\n" : "ROLLBACK;\n");
        Require(out.good(), "cannot write " + path);
    }
    // The folder and its script are removed when folder goes out of scope, after psql has run.
    return context.psql.script(path).milliseconds;
}
