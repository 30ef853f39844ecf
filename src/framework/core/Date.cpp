#include "framework/core/Date.h"

#include "framework/core/Clock.h"

#include <QDate>

#include <cstdio>
#include <string_view>

namespace mv {

namespace {

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Exactly four digits, a hyphen, two digits, a hyphen and two digits at the start.
bool readPlainIsoDate(const char* text, int& y, int& m, int& d)
{
    const auto digit = [text](int at) { return static_cast<unsigned>(text[at] - '0') <= 9U; };
    const auto number = [text](int at, int digits) {
        int value = 0;
        for (int i = at; i < at + digits; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    for (int at : { 0, 1, 2, 3, 5, 6, 8, 9 })
        if (!digit(at))
            return false;
    if (text[4] != '-' || text[7] != '-')
        return false;
    y = number(0, 4);
    m = number(5, 2);
    d = number(8, 2);
    return true;
}

// The server writes a date before the year 1 with its era behind it; a Date holds no
// such year, and the digits alone would read as a date after Christ.
bool isBeforeTheFirstYear(const char* text, std::size_t length)
{
    constexpr std::string_view era = " BC";
    return std::string_view(text, length).ends_with(era);
}

// Days from civil, after H. Hinnant's algorithm, shifted so 0001-01-01 is 0.
int civilToDays(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;
}

} // namespace

bool Date::isValid() const
{
    return !isNull() && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int Date::dayNumber() const
{
    return civilToDays(year, month, day);
}

Date Date::fromDayNumber(int days)
{
    int z = days + 306;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int y = yoe + era * 400;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    return Date(y, m, d);
}

std::string Date::toIso() const
{
    if (isNull())
        return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", int(year), int(month), int(day));
    return buffer;
}

Date Date::fromIso(const char* text, std::size_t length)
{
    if (length < 10 || isBeforeTheFirstYear(text, length))
        return {};
    int y = 0, m = 0, d = 0;
    // The server writes every date this way; sscanf took a microsecond a cell, most of
    // a list's load of dates. Other spellings (signs, spaces, short numbers) go the long way.
    if (!readPlainIsoDate(text, y, m, d) && std::sscanf(text, "%4d-%2d-%2d", &y, &m, &d) != 3)
        return {};
    const Date date(y, m, d);
    return date.isValid() ? date : Date();
}

QDate Date::toQDate() const
{
    return isValid() ? QDate(year, month, day) : QDate();
}

Date Date::fromQDate(const QDate& date)
{
    return date.isValid() ? Date(date.year(), date.month(), date.day()) : Date();
}

Date Date::today()
{
    return Clock::today();
}

} // namespace mv
