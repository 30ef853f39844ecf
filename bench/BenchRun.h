#pragma once

struct BenchOptions;

// Creates the program's tables in the empty benchmark database with the program's
// own opening (its login and "Default Product" come with them). Returns the exit code.
int CreateBenchSchema(const BenchOptions& options);

// Measures every figure on the seeded database and prints the table and the
// "bench:" lines. Returns the exit code: 1 when any step failed.
int RunBenchmark(const BenchOptions& options, const char* selfPath);
