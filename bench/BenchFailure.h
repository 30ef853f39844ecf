#pragma once

#include <stdexcept>

// A benchmark step that did not do its work (a failed load or save, a box that
// popped up, psql exiting with an error): the run stops and the program fails,
// so that a broken benchmark never prints figures.
class BenchFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws unless the condition holds.
void Require(bool condition, const std::string& what);

// Throws when a message box was shown since the last call (the run answers none).
void RequireNoMessageBox(const std::string& step);
