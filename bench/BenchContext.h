#pragma once

#include "BenchDatabase.h"
#include "BenchOptions.h"
#include "FloorClient.h"
#include "PsqlRunner.h"

#include <string>

class QWidget;

// What every measurement needs: the options, the seeded rows, psql on the same
// database, this program's path for the measurements made in fresh processes,
// and bare libpq on a connection of its own for the floor.
struct BenchContext {
    const BenchOptions& options;
    BenchData data;
    PsqlRunner psql;
    std::string self;
    FloorClient& floor;
};

// Shows a widget at the size a main window gives its tabs and lets it settle, so
// that timed work meets a laid-out, exposed widget as it would on a desktop.
void ShowForBench(QWidget& widget);
// One synchronous paint of what the widget shows now.
void PaintNow(QWidget& widget);
