#pragma once

#include <string>

// A blocking TCP connection to the first address of the host that answers; -1 when
// none does. The caller owns the socket.
int connectTcp(const std::string& host, const std::string& port);
