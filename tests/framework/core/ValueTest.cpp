/*
 * Tests mv::Value and mv::Date. For Value it checks null per stored type, text form, conversions
 * that keep null, the int64 range boundary, ordering across types and leadingInteger. For Date it
 * checks day-number round trips and ISO parsing. Null is a per-type sentinel, and conversions must
 * map one type's null to the target type's null rather than to a number.
 */
#include "framework/core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using mv::Date;
using mv::Value;

TEST(ValueTest, NullPerType)
{
    struct Case {
        const char* label;
        Value value;
        bool null;
    };
    // A double counts as null anywhere below -1e307, not just at NullDouble: -2e307 is null while
    // -1e307 is not. An empty string is null but a blank one is not, and false is a value.
    const Case cases[] = {
        { "void", Value(), true },
        { "int null", Value(mv::NullInt), true },
        { "int zero", Value(0), false },
        { "int64 null", Value(mv::NullInt64), true },
        { "int64 value", Value(std::int64_t { 5 }), false },
        { "double constructed null", Value(mv::NullDouble), true },
        { "double below -1e307", Value(-2e307), true },
        { "double at -1e307", Value(-1e307), false },
        { "empty string", Value(""), true },
        { "blank string", Value(" "), false },
        { "date null", Value(Date()), true },
        { "date", Value(Date(2026, 12, 14)), false },
        { "bool false", Value(false), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.isNull(), c.null) << c.label;
}

TEST(ValueTest, TextOfEachType)
{
    EXPECT_EQ(Value(-42).toString(), "-42");
    // This number is 2^53 + 1, which a double cannot hold exactly, so it must be printed from the
    // int64 itself.
    EXPECT_EQ(Value(std::int64_t { 9007199254740993 }).toString(), "9007199254740993");
    EXPECT_EQ(Value(0.1).toString(), "0.1");
    EXPECT_EQ(Value(10.0).toString(), "10");
    EXPECT_EQ(Value(Date(2026, 2, 3)).toString(), "2026-02-03");
    EXPECT_EQ(Value(mv::NullDouble).toString(), "");
    EXPECT_EQ(Value(true).toString(), "1");
}

TEST(ValueTest, ConversionsKeepNull)
{
    // Unparsable text and an int64 beyond int's range, such as 2^40, both give NullInt, while 3.9
    // truncates to 3.
    EXPECT_EQ(Value().toInt(), mv::NullInt);
    EXPECT_EQ(Value("").toInt64(), mv::NullInt64);
    EXPECT_TRUE(mv::isNullDouble(Value(mv::NullInt).toDouble()));
    EXPECT_EQ(Value("12").toInt(), 12);
    EXPECT_EQ(Value("abc").toInt(), mv::NullInt);
    EXPECT_EQ(Value(3.9).toInt(), 3);
    EXPECT_EQ(Value(std::int64_t { 1 } << 40).toInt(), mv::NullInt);
    EXPECT_EQ(Value("2026-01-31").toDate(), Date(2026, 1, 31));
}

// A whole number out of range has no value: Null, never what an undefined cast gives.
TEST(ValueTest, WholeNumbersBeyondTheRangeAreNull)
{
    // 9223372036854774784 is 2^63 − 1024, the largest double below 2^63, so it still fits. 2^63
    // itself, infinity and NaN do not and give NullInt64. Negative values truncate toward zero:
    // -3.9 gives -3. Strings out of range are null too.
    const std::pair<Value, std::int64_t> cases[] = {
        { Value(-3.9), -3 },
        { Value(-9223372036854774784.0), -9223372036854774784 },
        { Value(9223372036854774784.0), 9223372036854774784 },
        { Value(9223372036854775808.0), mv::NullInt64 },
        { Value(1e300), mv::NullInt64 },
        { Value(-1e19), mv::NullInt64 },
        { Value(std::numeric_limits<double>::infinity()), mv::NullInt64 },
        { Value(std::nan("")), mv::NullInt64 },
        { Value("1e300"), mv::NullInt64 },
        { Value("-9.3e18"), mv::NullInt64 },
        { Value("nan"), mv::NullInt64 },
        { Value("123456789012"), 123456789012 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(value.toInt64(), expected) << value.toString();
    EXPECT_EQ(Value(1e300).toInt(), mv::NullInt);
}

TEST(ValueTest, CompareSortsNullFirstAndNumbersByValue)
{
    EXPECT_LT(Value().compare(Value(-5)), 0);
    EXPECT_LT(Value(mv::NullDouble).compare(Value(-1e300)), 0);
    // Nulls of different types compare equal, since a null int and an empty string both sort as
    // null.
    EXPECT_EQ(Value(mv::NullInt).compare(Value("")), 0);
    EXPECT_LT(Value(2).compare(Value(10)), 0);
    EXPECT_LT(Value(2.5).compare(Value(std::int64_t { 3 })), 0);
    // Strings compare case-sensitively, so "B" sorts before "a".
    EXPECT_LT(Value("B").compare(Value("a")), 0);
    EXPECT_LT(Value(Date(2025, 12, 31)).compare(Value(Date(2026, 1, 1))), 0);
    EXPECT_TRUE(Value(3) == Value(3.0));
    // Numbers of different types compare by value, but a number never equals its text form.
    EXPECT_FALSE(Value(3) == Value("3"));
    // NaN after every number and equal to itself, as PostgreSQL orders it.
    const Value nan(std::nan(""));
    EXPECT_GT(nan.compare(Value(1e300)), 0);
    EXPECT_GT(nan.compare(Value(std::numeric_limits<double>::infinity())), 0);
    EXPECT_LT(Value(std::numeric_limits<std::int64_t>::max()).compare(nan), 0);
    EXPECT_LT(Value(mv::NullDouble).compare(nan), 0);
    // The sign of NaN does not matter; both NaNs compare as the same value.
    EXPECT_EQ(nan.compare(Value(-std::nan(""))), 0);
    EXPECT_FALSE(nan == Value(1.0));
}

TEST(ValueTest, LeadingInteger)
{
    // Leading spaces are skipped and digits read up to the first non-digit. No sign is accepted,
    // so "-3" gives 0, as do empty or non-numeric text.
    const std::pair<const char*, int> cases[] = {
        { "3", 3 },
        { "  12", 12 },
        { "7x", 7 },
        { "x", 0 },
        { "", 0 },
        { "-3", 0 },
        { "42 ", 42 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(mv::leadingInteger(text), expected) << text;
}

TEST(DateTest, DayNumbersRoundTripAcrossLeapYears)
{
    const Date dates[] = { Date(2024, 2, 29), Date(2000, 3, 1), Date(1999, 12, 31), Date(2026, 12, 14) };
    for (const Date& d : dates)
        EXPECT_EQ(Date::fromDayNumber(d.dayNumber()), d) << d.toIso();
    // 2024 is a leap year, so February 28 and March 1 are two days apart.
    EXPECT_EQ(Date(2024, 3, 1).dayNumber() - Date(2024, 2, 28).dayNumber(), 2);
    EXPECT_EQ(Date(2024, 12, 31).addDays(1), Date(2025, 1, 1));
}

TEST(DateTest, IsoParsingRejectsImpossibleDays)
{
    // In every call here the second argument is the string's length. A day or month that cannot
    // exist gives the null Date; a three-digit year with a leading zero is accepted.
    EXPECT_EQ(Date::fromIso("2026-02-30", 10), Date());
    EXPECT_EQ(Date::fromIso("2024-02-29", 10), Date(2024, 2, 29));
    EXPECT_EQ(Date::fromIso("garbage", 7), Date());
    EXPECT_EQ(Date::fromIso("2026-13-01", 10), Date());
    EXPECT_EQ(Date::fromIso("0999-12-31", 10), Date(999, 12, 31));
}

TEST(DateTest, IsoParsingReadsOnlyTheLeadingDate)
{
    // What follows the date (a time) is not read; nor are other spellings than the server's.
    // A date before the first year cannot be held: it reads as unknown, not as that year AD.
    EXPECT_EQ(Date::fromIso("2024-02-29 BC", 13), Date());
    EXPECT_EQ(Date::fromIso("0001-01-01 BC", 13), Date());
    // Single-digit month and day are accepted. A leading "+" or a date written without dashes is
    // not.
    EXPECT_EQ(Date::fromIso("2024-1-5 xx", 11), Date(2024, 1, 5));
    EXPECT_EQ(Date::fromIso("+2024-01-05", 11), Date());
    EXPECT_EQ(Date::fromIso("20240105xx", 10), Date());
}
