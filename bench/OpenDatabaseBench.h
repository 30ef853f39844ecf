#pragma once

#include "BenchFigure.h"

struct BenchContext;

// Opening the seeded database as MainWindow::OpenDatabase does once the connection
// dialog has given its string: the connect with the progress window, the client
// encoding, the schema check, the current login and the product list. A plain time.
BenchFigure MeasureOpenDatabase(const BenchContext& context);

// For reading the other figures: what psql alone costs to start, connect and
// answer "SELECT 1", which every psql figure includes.
BenchFigure MeasurePsqlStartup(const BenchContext& context);
