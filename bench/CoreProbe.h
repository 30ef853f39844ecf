#pragma once

#include <vector>

// The cores this process may run on, fastest first at reading memory in an order it
// cannot predict, which is what a load, a filter or a sort mostly waits on. On a
// virtual machine some cores can take nearly twice as long at it as others, and
// which ones changes over minutes, so the benchmark puts the server and itself on
// the fastest two it finds at its start.
std::vector<int> CoresFastestFirst();

// Prints CoresFastestFirst() on one line, separated by blanks; 0 on success.
int PrintCoresFastestFirst();
