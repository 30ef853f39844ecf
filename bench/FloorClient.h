#pragma once

#include <string>
#include <vector>

struct pg_conn;

// Bare libpq in the benchmark's own process: the least any client can take for
// the same statements on the same connection kind, with no start-up, no parsing
// of values into a program's types and no widgets. Every figure's floor.
class FloorClient {
public:
    explicit FloorClient(const std::string& connect);
    ~FloorClient();
    FloorClient(const FloorClient&) = delete;
    FloorClient& operator=(const FloorClient&) = delete;

    // Milliseconds to run a select and read its whole result, every cell touched.
    double select(const std::string& sql);
    // Milliseconds to run the statements in one transaction, sent pipelined with
    // one sync point, every result read; committed or rolled back as asked.
    double pipelined(const std::vector<std::string>& statements, bool commit);
    // Milliseconds to run the statements one after another, each awaited, in one
    // transaction (for work whose statements need the answers of the ones before).
    double sequential(const std::vector<std::string>& statements, bool commit);
    // Milliseconds to connect and set the client encoding, as the program's opening does.
    static double connectTime(const std::string& connect);

private:
    void run(const std::string& sql);
    void sendAndReadAll(const std::vector<std::string>& statements);

    std::string m_connect;
    pg_conn* m_connection = nullptr;
};
