#pragma once

#include <functional>

namespace mv {

struct Date;

// The local clock's "today". Tests replace it to pin the date.
class Clock {
public:
    static Date today();
    static void setTodayForTesting(std::function<Date()> provider);
};

} // namespace mv
