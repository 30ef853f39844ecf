#pragma once

#include <optional>
#include <string>
#include <vector>

// One figure of the benchmark: the program's samples and, where the same work was
// done by psql and by bare libpq in this process (the floor) in the same run,
// their samples. Medians are what is reported.
struct BenchFigure {
    std::string name; // the key of the "bench:" line
    std::string title; // the text of the table
    long rows = 0; // rows the work touched; 0 where that means nothing
    std::string unit; // "ms" or "MiB"
    std::vector<double> program;
    std::vector<double> psql;
    // The most the ratio program / psql may be; nullopt for figures without a target.
    std::optional<double> targetRatio;
    std::vector<double> floor;
    // The most the ratio program / floor may be.
    std::optional<double> targetFloorRatio = std::nullopt;
    // The most the program's own value may be (an interactive action's time).
    std::optional<double> targetValue = std::nullopt;

    double value() const;
    std::optional<double> psqlValue() const;
    std::optional<double> ratio() const;
    std::optional<double> floorValue() const;
    std::optional<double> floorRatio() const;
    // Whether every target the figure has holds; nullopt without targets.
    std::optional<bool> targetsMet() const;
};

double Median(std::vector<double> samples);
