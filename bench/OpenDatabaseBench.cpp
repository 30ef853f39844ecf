/*
 * Times the program's database opening and psql's start-up cost. MeasureOpenDatabase repeats the
 * opening on a fresh Session each run, puts the benchmark's own session back as the default right
 * after, and compares the time with the floor client's bare connect. MeasurePsqlStartup only
 * records psql answering SELECT 1.
 */
#include "OpenDatabaseBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"

#include "common/CurrentLogin.h"
#include "common/LookupLoaders.h"
#include "db/SchemaVersion.h"
#include "framework/core/Translation.h"
#include "framework/sql/Session.h"
#include "framework/ui/DropList.h"
#include "framework/ui/ProgressWindow.h"

#include <QCoreApplication>

namespace {

// The opening's steps in their order; the fixed pause after closing the progress
// window (a redraw courtesy before a message) is left out, being no work.
bool openDatabase(mv::Session& session, const std::string& connect, mv::DropList& products)
{
    mv::ProgressWindow progress(mv::tr_("Please wait. Connecting to database ..."));
    progress.setTitle(mv::tr_("Connecting to database ..."));
    // The progress window is shown before connecting, so its showing is inside the timed opening.
    progress.open();
    // Events are processed while the connection is made; a failed connect or encoding statement
    // ends the opening with false.
    if (!session.open(connect, [] { QCoreApplication::processEvents(); })
        || !session.run("SET CLIENT_ENCODING TO 'utf8'"))
        return false;
    // It becomes the default before the schema and login steps, which are given no session.
    mv::Session::setDefault(&session);
    const std::string user = session.user();
    if (!PrepareSchema(progress, user) || !LoadCurrentUser(CurrentLogin(), user))
        return false;
    LoadProductList(products);
    // A single product is selected at once; with several, none is.
    if (products.entryCount() == 1)
        products.setIndex(0);
    progress.close();
    return true;
}

} // namespace

BenchFigure MeasureOpenDatabase(const BenchContext& context)
{
    BenchFigure figure { "open_database", "open the database (no dialog)", 0, "ms", {}, {}, std::nullopt, {},
        std::nullopt, std::nullopt };
    mv::Session& benchSession = mv::Session::defaultSession();
    for (int run = 0; run < context.options.runs; ++run) {
        mv::DropList products;
        bool opened = false;
        double elapsed = 0;
        {
            mv::Session session;
            const BenchClock clock;
            opened = openDatabase(session, context.options.connect, products);
            elapsed = clock.milliseconds();
            // The default is restored inside the block, before the local session is destroyed, so
            // it never refers to a destroyed session.
            mv::Session::setDefault(&benchSession);
        }
        RequireNoMessageBox("open database");
        // The seeded database is expected to list at least three products.
        Require(opened && products.entryCount() >= 3, "the database did not open");
        figure.program.push_back(elapsed);
        // The floor time covers only connecting and setting the encoding, without the schema,
        // login and product steps.
        figure.floor.push_back(FloorClient::connectTime(context.options.connect));
    }
    return figure;
}

BenchFigure MeasurePsqlStartup(const BenchContext& context)
{
    BenchFigure figure { "", "psql start, connect, SELECT 1 (in each psql)", 0, "ms", {}, {}, std::nullopt,
        {}, std::nullopt, std::nullopt };
    for (int run = 0; run < context.options.runs; ++run)
        figure.psql.push_back(context.psql.command("SELECT 1").milliseconds);
    return figure;
}
