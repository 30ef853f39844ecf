#pragma once

#include <cstdint>
#include <string>

class QDate;

namespace mv {

// A calendar day. Null is day 0, month 0, year -32768, the value every empty
// date field and NULL date column carries.
struct Date {
    std::int16_t year = -32768;
    std::uint8_t month = 0;
    std::uint8_t day = 0;

    constexpr Date() = default;
    constexpr Date(int y, int m, int d)
        : year(static_cast<std::int16_t>(y))
        , month(static_cast<std::uint8_t>(m))
        , day(static_cast<std::uint8_t>(d))
    {
    }

    bool isNull() const { return year == -32768 && month == 0 && day == 0; }
    bool isValid() const;
    // Plain comparisons (moc cannot read <compare>, and this header reaches moc'ed headers).
    int key() const { return (int(year) << 16) | (int(month) << 8) | int(day); }
    bool operator==(const Date& o) const { return key() == o.key(); }
    bool operator!=(const Date& o) const { return key() != o.key(); }
    bool operator<(const Date& o) const { return key() < o.key(); }
    bool operator>(const Date& o) const { return key() > o.key(); }
    bool operator<=(const Date& o) const { return key() <= o.key(); }
    bool operator>=(const Date& o) const { return key() >= o.key(); }

    // Days since 0001-01-01 (proleptic Gregorian); differences are day counts.
    int dayNumber() const;
    static Date fromDayNumber(int days);
    Date addDays(int days) const { return fromDayNumber(dayNumber() + days); }

    // "YYYY-MM-DD"; empty for Null.
    std::string toIso() const;
    // Accepts "YYYY-MM-DD" (what PostgreSQL sends); anything else gives Null.
    static Date fromIso(const char* text, std::size_t length);

    QDate toQDate() const;
    static Date fromQDate(const QDate& date);
    static Date today();
};

} // namespace mv
