/*
 * Gives the local date through one process-wide provider; while a test replacement is set, it
 * answers instead of the system clock.
 */
#include "framework/core/Clock.h"

#include "framework/core/Date.h"

#include <QDate>

namespace mv {

namespace {
std::function<Date()>& provider()
{
    static std::function<Date()> instance;
    return instance;
}
} // namespace

Date Clock::today()
{
    // An empty function, the default or set after a test, falls back to the system's current date.
    if (provider())
        return provider()();
    return Date::fromQDate(QDate::currentDate());
}

void Clock::setTodayForTesting(std::function<Date()> replacement)
{
    provider() = std::move(replacement);
}

} // namespace mv
