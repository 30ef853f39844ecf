/*
 * Checks SerialStream's byte form one element at a time. Each ElementCase pairs the expected bytes
 * with three closures: one stores a known value, one loads it back, and one checks that a failed
 * load left its variable alone. Two tests run every case. The first compares the stored bytes with
 * the expected hex and reads them back to the last byte. The second cuts the bytes at every
 * shorter length and expects an error. The remaining tests cover the other text length forms,
 * lengths past the end of the data, the error state stopping later reads, flag bits, the magic,
 * rectangles, Value kinds, and the connection block that SampleMainWindow writes.
 */
#include "SampleSettings.h"

#include "framework/serial/SerialStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using mv::SerialStream;
using mv::Value;
using serialtest::hex;

namespace {

// One element: how to store a known value, and whether a stream read back from
// bytes gives that value again. `unchanged` tells whether a failed read left the
// variable alone.
struct ElementCase {
    std::string label;
    // The expected encoding: the bytes the store closure must produce, the input for loading back,
    // and the source of every truncated prefix.
    QByteArray bytes;
    std::function<void(SerialStream&)> store;
    // Starts from a value other than the stored one and reports whether loading replaced it with
    // exactly the stored value.
    std::function<bool(SerialStream&)> loadsBack;
    // Run on truncated input only; reports whether the variable still holds the value it had
    // before the read.
    std::function<bool(SerialStream&)> failedReadLeavesVariable;
};

// One SerialStream member both writes and reads, depending on the stream's direction, so a single
// member pointer serves all three closures. Equal lets doubles and Values use a stricter
// comparison than operator==.
template <typename T, typename Equal = std::equal_to<T>>
ElementCase element(
    std::string label, T value, void (SerialStream::*member)(T&), const char* bytes, Equal equal = {})
{
    // T{} is the starting value for both loads, so any value a truncated read writes is caught.
    // When the case's value is T{} itself, as with count 0 or empty wide text, the comparison
    // holds either way, and only the position check in the round-trip test shows that the byte was
    // consumed.
    const T untouched {};
    return { std::move(label), hex(bytes),
        [=](SerialStream& s) {
            T v = value;
            (s.*member)(v);
        },
        [=](SerialStream& s) {
            T v = untouched;
            (s.*member)(v);
            return equal(v, value);
        },
        [=](SerialStream& s) {
            T v = untouched;
            (s.*member)(v);
            return equal(v, untouched);
        } };
}

// Compares kind, text and nullness. A load that gives the right text under another kind, or that
// drops the Null mark of "value int32 Null", therefore fails.
bool sameValue(const Value& a, const Value& b)
{
    return a.kind() == b.kind() && a.toString() == b.toString() && a.isNull() == b.isNull();
}
// Compares bit patterns, because -0.0 == 0.0 would let the default 0.0 pass as a load of -0.0.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both flags travel in one byte: bit 7 holds the first flag and bit 6 the second. Each stored byte
// with a flag set also carries 04, which loading ignores (see FlagPairReadsOnlyTheTwoTopBits).
// Loads start from the negated flags, so each bit must really be read.
ElementCase flagCase(bool a, bool b, const char* bytes)
{
    return { "flag pair " + std::to_string(a) + std::to_string(b), hex(bytes),
        [=](SerialStream& s) {
            bool x = a, y = b;
            s.flagPair(x, y);
        },
        [=](SerialStream& s) {
            bool x = !a, y = !b;
            s.flagPair(x, y);
            return x == a && y == b;
        },
        [=](SerialStream& s) {
            bool x = !a, y = !b;
            s.flagPair(x, y);
            return x == !a && y == !b;
        } };
}

// The stored byte is the version plus one: 0 gives 01 and 3 gives 04. On loading, version(99)
// returns the stored version. When the byte is missing it returns the 99 it was given, which is
// what the failure check relies on.
ElementCase versionCase(int v, const char* bytes)
{
    return { "version " + std::to_string(v), hex(bytes), [=](SerialStream& s) { s.version(v); },
        [=](SerialStream& s) { return s.version(99) == v; },
        [=](SerialStream& s) { return s.version(99) == 99; } };
}

std::vector<ElementCase> elementCases()
{
    // 127 characters is one more than the short length form holds, so the count becomes FF
    // followed by the int32 7F 00 00 00. The 126-byte case just below still fits the single byte
    // 7E.
    const QString long127(127, u'a');
    const QByteArray long127Bytes = "FF 7F 00 00 00" + QByteArray(127, 'a').toHex();
    // Integers are little-endian: 5432 is 0x1538, giving 38 15 00 00. A count up to 254 is one
    // byte, and from 255 on it is FF plus an int32; 70000 is 0x11170, giving 70 11 01 00. Wide
    // text counts UTF-16 units, so A, ä and the emoji's surrogate pair make 4. Value tags are 00
    // void, 01 int32, 0A int64 and 08 wide text. A rect is left, top, left+width, top+height:
    // (10,20,300,200) gives 10, 20, 310, 220.
    return {
        element<std::int32_t>("int32 -2", -2, &SerialStream::int32, "FE FF FF FF"),
        element<std::int32_t>("int32 5432", 5432, &SerialStream::int32, "38 15 00 00"),
        element<std::int64_t>("int64 5432", 5432, &SerialStream::int64, "38 15 00 00 00 00 00 00"),
        element<std::int64_t>("int64 min", std::numeric_limits<std::int64_t>::min(), &SerialStream::int64,
            "00 00 00 00 00 00 00 80"),
        element<double>("double 1.5", 1.5, &SerialStream::real, "00 00 00 00 00 00 F8 3F", sameBits),
        element<double>("double -0.0", -0.0, &SerialStream::real, "00 00 00 00 00 00 00 80", sameBits),
        element<bool>("bool true", true, &SerialStream::boolean, "01"),
        element<std::int32_t>("count 0", 0, &SerialStream::count, "00"),
        element<std::int32_t>("count 254", 254, &SerialStream::count, "FE"),
        element<std::int32_t>("count 255", 255, &SerialStream::count, "FF FF 00 00 00"),
        element<std::int32_t>("count 70000", 70000, &SerialStream::count, "FF 70 11 01 00"),
        versionCase(0, "01"),
        versionCase(1, "02"),
        versionCase(3, "04"),
        element<QByteArray>("text abc", QByteArrayLiteral("abc"), &SerialStream::text, "03 61 62 63"),
        element<QByteArray>("text 126 bytes", QByteArray(126, 'b'), &SerialStream::text,
            ("7E" + QByteArray(126, 'b').toHex()).constData()),
        element<QString>("text 127 chars", long127, &SerialStream::text, long127Bytes.constData()),
        element<QString>(
            "text in UTF-8", QStringLiteral("\u00e4\u20ac"), &SerialStream::text, "05 C3 A4 E2 82 AC"),
        element<QString>("wide text", QStringLiteral("A\u00e4\U0001F600"), &SerialStream::wideText,
            "04 41 00 E4 00 3D D8 00 DE"),
        element<QString>("wide text empty", QString(), &SerialStream::wideText, "00"),
        element<Value>("value void", Value(), &SerialStream::value, "00", sameValue),
        element<Value>("value int32", Value(7), &SerialStream::value, "01 07 00 00 00", sameValue),
        element<Value>(
            "value int32 Null", Value(mv::NullInt), &SerialStream::value, "01 00 00 00 80", sameValue),
        element<Value>("value int64", Value(std::int64_t { 5432 }), &SerialStream::value,
            "0A 38 15 00 00 00 00 00 00", sameValue),
        element<Value>(
            "value wide text", Value::wide("db"), &SerialStream::value, "08 02 64 00 62 00", sameValue),
        element<QRect>("rect", QRect(10, 20, 300, 200), &SerialStream::rect,
            "0A 00 00 00 14 00 00 00 36 01 00 00 DC 00 00 00"),
        element<QRect>("rect negative origin", QRect(-5, -6, 10, 12), &SerialStream::rect,
            "FB FF FF FF FA FF FF FF 05 00 00 00 06 00 00 00"),
        flagCase(false, false, "00"),
        flagCase(true, false, "84"),
        flagCase(false, true, "44"),
        flagCase(true, true, "C4"),
    };
}

} // namespace

// Bytes are compared as spaced hex so a mismatch prints readably. After loading, the position must
// equal the size: no byte left over, and none read past.
TEST(SerialStreamTest, EachElementStoresItsBytesAndReadsThemBack)
{
    for (const ElementCase& c : elementCases()) {
        SerialStream out = SerialStream::forStoring();
        c.store(out);
        EXPECT_FALSE(out.isError()) << c.label;
        EXPECT_EQ(serialtest::spaced(out.bytes()), serialtest::spaced(c.bytes)) << c.label;

        SerialStream in = SerialStream::forLoading(c.bytes);
        EXPECT_TRUE(c.loadsBack(in)) << c.label;
        EXPECT_FALSE(in.isError()) << c.label;
        EXPECT_EQ(in.position(), c.bytes.size()) << c.label;
    }
}

// Lengths run from 0 to size-1. One-byte cases such as versions and flag pairs get only the empty
// input.
TEST(SerialStreamTest, EveryTruncatedElementIsAnErrorAndLeavesItsVariable)
{
    for (const ElementCase& c : elementCases()) {
        for (qsizetype length = 0; length < c.bytes.size(); ++length) {
            SerialStream in = SerialStream::forLoading(c.bytes.left(length));
            EXPECT_TRUE(c.failedReadLeavesVariable(in)) << c.label << " cut to " << length;
            EXPECT_TRUE(in.isError()) << c.label << " cut to " << length;
        }
    }
}

// The byte after the stored text, 58, stays unread, so consumed shows where each form stops. A
// byte of 80..FE gives its low 7 bits as the length and skips the byte after it: 83 99 61 62 63
// reads "abc" in 5 bytes. The FE case consumes 1 + 1 + 126 = 0x80 bytes.
TEST(SerialStreamTest, TextAcceptsTheAlternativeLengthForms)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        QByteArray text;
        qsizetype consumed;
    };
    const Case cases[] = {
        { "short form", hex("03 61 62 63 58"), "abc", 4 },
        { "80..FE: low bits and a skipped byte", hex("83 99 61 62 63 58"), "abc", 5 },
        { "80 is length 0 after a skipped byte", hex("80 99 58"), "", 2 },
        { "FE is length 7E", hex("FE 00") + QByteArray(0x7E, 'q'), QByteArray(0x7E, 'q'), 0x80 },
        { "FF with int32", hex("FF 03 00 00 00 61 62 63"), "abc", 8 },
        { "FF with top bit set: low 31 bits and a skipped byte", hex("FF 03 00 00 80 99 61 62 63"), "abc",
            9 },
    };
    for (const Case& c : cases) {
        SerialStream in = SerialStream::forLoading(c.bytes);
        QByteArray read;
        in.text(read);
        EXPECT_FALSE(in.isError()) << c.label;
        EXPECT_EQ(read, c.text) << c.label;
        EXPECT_EQ(in.position(), c.consumed) << c.label;
    }
}

// Each reader starts from a sentinel and asserts that the failed read left it. The stream must
// flag an error instead of reading past the end or accepting an unknown Value tag.
TEST(SerialStreamTest, LengthsAndIdsBeyondTheDataAreErrors)
{
    struct Case {
        const char* label;
        const char* bytes;
        std::function<void(SerialStream&)> read;
    };
    const auto text = [](SerialStream& s) {
        QByteArray t = "kept";
        s.text(t);
        EXPECT_EQ(t, "kept");
    };
    const auto wide = [](SerialStream& s) {
        QString t = QStringLiteral("kept");
        s.wideText(t);
        EXPECT_EQ(t, QStringLiteral("kept"));
    };
    const auto value = [](SerialStream& s) {
        Value v(3);
        s.value(v);
        EXPECT_EQ(v.toInt(), 3);
    };
    const Case cases[] = {
        { "text one byte short", "04 61 62 63", text },
        { "text long form beyond data", "FF FF FF FF 7F 61", text },
        { "text top-bit form beyond data", "FF FF FF FF FF 99 61", text },
        { "text skipped byte missing", "83", text },
        { "wide text odd byte count", "02 41 00 42", wide },
        { "wide text count beyond data", "FF FF FF FF 7F 41 00", wide },
        { "count above 2^31", "FF 00 00 00 80", wide },
        { "unknown value type 2", "02 00 00 00 00", value },
        { "unknown value type 9", "09", value },
        { "value int32 short", "01 00 00", value },
    };
    for (const Case& c : cases) {
        SerialStream in = SerialStream::forLoading(hex(c.bytes));
        c.read(in);
        EXPECT_TRUE(in.isError()) << c.label;
    }
}

TEST(SerialStreamTest, AfterAnErrorNothingMoreIsRead)
{
    // 09 is not a Value tag, so the first read fails after one byte, even though four more bytes
    // would satisfy the int32 read that follows.
    SerialStream in = SerialStream::forLoading(hex("09 05 00 00 00"));
    Value v;
    in.value(v);
    ASSERT_TRUE(in.isError());
    std::int32_t next = -1;
    in.int32(next);
    EXPECT_EQ(next, -1);
    // The position stays at 1: once the stream is in error it reads nothing more.
    EXPECT_EQ(in.position(), 1);
}

TEST(SerialStreamTest, FlagPairReadsOnlyTheTwoTopBits)
{
    // 04 and 3B set only lower bits and read as two false flags. Each load starts from the
    // opposite of the expected pair.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {
        { "80", { true, false } },
        { "40", { false, true } },
        { "04", { false, false } },
        { "3B", { false, false } },
        { "FF", { true, true } },
    };
    for (const auto& [bytes, flags] : cases) {
        SerialStream in = SerialStream::forLoading(hex(bytes));
        bool a = !flags.first, b = !flags.second;
        in.flagPair(a, b);
        EXPECT_EQ(std::make_pair(a, b), flags) << bytes;
    }
}

TEST(SerialStreamTest, MagicIsCheckedOnReading)
{
    // The magic is four fixed bytes. Storing writes them, and loading compares them, so changing
    // only the last byte already fails.
    SerialStream out = SerialStream::forStoring();
    out.magic();
    EXPECT_EQ(out.bytes(), hex("7B 4D 67 7D"));

    SerialStream good = SerialStream::forLoading(hex("7B 4D 67 7D"));
    good.magic();
    EXPECT_FALSE(good.isError());
    SerialStream wrong = SerialStream::forLoading(hex("7B 4D 67 7E"));
    wrong.magic();
    EXPECT_TRUE(wrong.isError());
}

TEST(SerialStreamTest, RectanglesComeBackExactlyWhateverTheirSize)
{
    // Includes a null rect, a zero width and a rect whose corners are given in reverse order, so
    // negative widths must come back unchanged too.
    const QRect cases[] = { QRect(), QRect(0, 0, 1, 1), QRect(3, 4, 0, 7), QRect(-100, -50, 1920, 1080),
        QRect(QPoint(5, 5), QPoint(2, 2)) };
    for (const QRect& r : cases) {
        SerialStream out = SerialStream::forStoring();
        QRect stored = r;
        out.rect(stored);
        SerialStream in = SerialStream::forLoading(out.bytes());
        // Starts from a rect equal to none of the cases, so a read that changes nothing cannot
        // pass.
        QRect read(1, 2, 3, 4);
        in.rect(read);
        EXPECT_EQ(read, r);
    }
}

TEST(SerialStreamTest, ValuesOfKindsTheFormatLacksAreNotStored)
{
    // Double, bool and date Values have no tag in the format, so storing them sets the error.
    for (const Value& v : { Value(1.5), Value(true), Value(mv::Date(2026, 1, 2)) }) {
        SerialStream out = SerialStream::forStoring();
        Value copy = v;
        out.value(copy);
        EXPECT_TRUE(out.isError()) << v.toString();
    }
    SerialStream out = SerialStream::forStoring();
    Value text("plain text");
    out.value(text);
    // A Value made from plain text is stored as wide text: tag 08, then 0A, which is 10 UTF-16
    // units.
    EXPECT_EQ(out.bytes().left(2), hex("08 0A"));
}

// The connection dialog's block for host, database and user filled and port 5432.
TEST(SerialStreamTest, ConnectionBlockHasTheDocumentedForm)
{
    // Expected bytes: 02 is version 1. Then host as wide text of 2 units, port under the int64
    // tag, 00 00 for the two void buttons, dbname of 5 units and user of 3.
    serialtest::SampleMainWindow window;
    window.host = Value::wide("pg");
    window.dbname = Value::wide("scrum");
    window.user = Value::wide("ann");
    SerialStream out = SerialStream::forStoring();
    window.serializeConnection(out);
    EXPECT_EQ(serialtest::spaced(out.bytes()),
        serialtest::spaced(hex("02"
                               "08 02 70 00 67 00"
                               "0A 38 15 00 00 00 00 00 00"
                               "00 00"
                               "08 05 73 00 63 00 72 00 75 00 6D 00"
                               "08 03 61 00 6E 00 6E 00")));
}

TEST(SerialStreamTest, EmptyPortIsAnInt32NullAndComesBackEmpty)
{
    serialtest::SampleMainWindow window;
    window.port = Value(mv::NullInt);
    SerialStream out = SerialStream::forStoring();
    window.serializeConnection(out);
    // The run is host's empty wide text (08 00), the port as int32 tag 01 with int32 minimum, the
    // two void buttons (00 00), then dbname's empty wide text.
    EXPECT_TRUE(out.bytes().contains(hex("08 00 01 00 00 00 80 00 00 08 00")));

    // A fresh window's port is the int64 5432, so a null port after loading must come from the
    // file.
    serialtest::SampleMainWindow loaded;
    SerialStream in = SerialStream::forLoading(out.bytes());
    loaded.serializeConnection(in);
    EXPECT_FALSE(in.isError());
    EXPECT_TRUE(loaded.port.isNull());
}
