/*
 * Encodes and decodes a compact little-endian binary format through one object whose element calls
 * either write or read, depending on the mode fixed at construction. Storing appends to m_bytes.
 * Loading reads from m_bytes at m_position: take checks the bounds before each read, and fixed
 * does the byte-order conversion for every scalar. Counts, text, wide text and tagged values all
 * build on count and on one-byte or long-form length prefixes. Any fault sets m_error, which both
 * put and take honour, so later calls neither write nor read and leave their variables unchanged.
 */
#include "framework/serial/SerialStream.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace mv {

namespace {

// A first byte of 0xFF means an int32 follows that holds the real count or length.
constexpr std::uint8_t LongForm = 0xFF;
constexpr std::int32_t MagicWord = 0x7D674D7B;

// Type ids written before a Value; any id between or beyond these makes value() fail on loading.
enum ValueTypeId : std::int32_t { VoidId = 0, Int32Id = 1, WideTextId = 8, Int64Id = 10 };

// Rectangles keep a one-past-the-end right edge on disk; a damaged file may hold
// edges no QRect can carry, so they are brought into range instead of overflowing.
int clampToInt(std::int64_t v)
{
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    // Example: a right edge of INT_MAX plus one, 2147483648, becomes 2147483647.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

SerialStream::SerialStream(bool loading, QByteArray bytes)
    : m_loading(loading)
    , m_bytes(std::move(bytes))
{
}

SerialStream SerialStream::forStoring()
{
    return SerialStream(false, {});
}

SerialStream SerialStream::forLoading(QByteArray bytes)
{
    return SerialStream(true, std::move(bytes));
}

// Only checks; the caller advances m_position after copying the bytes. Comparing n with the
// remaining size, instead of adding n to m_position, keeps the test free of overflow for huge n.
bool SerialStream::take(qsizetype n)
{
    if (m_error)
        return false;
    if (n < 0 || n > m_bytes.size() - m_position) {
        m_error = true;
        return false;
    }
    return true;
}

// Once an error is set nothing more is appended, so bytes() holds only the data written before the
// fault.
void SerialStream::put(const void* data, qsizetype n)
{
    if (!m_error)
        m_bytes.append(static_cast<const char*>(data), n);
}

template <typename T> void SerialStream::fixed(T& v)
{
    if (isStoring()) {
        const T little = qToLittleEndian(v);
        put(&little, sizeof little);
        return;
    }
    if (!take(sizeof(T)))
        return;
    // Reads from any offset; qFromLittleEndian takes a byte pointer, so the buffer needs no
    // alignment.
    v = qFromLittleEndian<T>(m_bytes.constData() + m_position);
    m_position += sizeof(T);
}

void SerialStream::readByte(std::uint8_t& b)
{
    fixed(b);
}

void SerialStream::int32(std::int32_t& v)
{
    fixed(v);
}

void SerialStream::int64(std::int64_t& v)
{
    fixed(v);
}

void SerialStream::real(double& v)
{
    // The double travels as its exact 64-bit pattern, so NaN payloads and signed zero come back
    // unchanged.
    auto bits = std::bit_cast<std::uint64_t>(v);
    fixed(bits);
    if (isLoading() && !m_error)
        v = std::bit_cast<double>(bits);
}

void SerialStream::boolean(bool& v)
{
    // Stored as one byte, 0 or 1; on loading any nonzero byte means true.
    std::uint8_t b = v ? 1 : 0;
    fixed(b);
    if (isLoading() && !m_error)
        v = b != 0;
}

void SerialStream::count(std::int32_t& n)
{
    if (isStoring()) {
        if (n < 0) {
            m_error = true;
            return;
        }
        // Example: 254 is the single byte FE; 255 and 300 take the long form, 300 as FF 2C 01 00
        // 00.
        if (n < LongForm) {
            std::uint8_t b = static_cast<std::uint8_t>(n);
            fixed(b);
        } else {
            std::uint8_t b = LongForm;
            fixed(b);
            fixed(n);
        }
        return;
    }
    std::uint8_t b = 0;
    readByte(b);
    if (m_error)
        return;
    if (b < LongForm) {
        n = b;
        return;
    }
    std::int32_t wide = 0;
    fixed(wide);
    if (m_error)
        return;
    // Counts above 2^31 - 1 cannot describe anything this program stores.
    if (wide < 0) {
        m_error = true;
        return;
    }
    n = wide;
}

int SerialStream::version(int current)
{
    // Stored as current + 1, so version 0 is written as byte 01; loading undoes the shift, and a
    // failed read returns current.
    std::int32_t stored = current + 1;
    count(stored);
    if (isLoading() && !m_error)
        return stored - 1;
    return current;
}

qsizetype SerialStream::textLength()
{
    std::uint8_t b = 0;
    readByte(b);
    if (m_error)
        return -1;
    qsizetype length = 0;
    bool skipByte = false;
    // Three forms: below 0x80 the byte is the length; 0x80 to 0xFE give the length in the low
    // seven bits and add one byte to skip; FF brings an int32 whose top bit asks for that skip
    // byte. Example: 85, one ignored byte, then five bytes of text.
    if (b < 0x80) {
        length = b;
    } else if (b < LongForm) {
        length = b & 0x7F;
        skipByte = true;
    } else {
        std::int32_t wide = 0;
        fixed(wide);
        if (m_error)
            return -1;
        const auto raw = static_cast<std::uint32_t>(wide);
        length = raw & 0x7FFFFFFFu;
        skipByte = (raw & 0x80000000u) != 0;
    }
    if (skipByte) {
        std::uint8_t ignored = 0;
        readByte(ignored);
    }
    // Confirms the text fits without consuming it, and text() then copies and advances. A failed
    // read of the skip byte also makes this fail.
    if (!take(length))
        return -1;
    return length;
}

void SerialStream::text(QByteArray& bytes)
{
    if (isStoring()) {
        const qsizetype size = bytes.size();
        if (size > std::numeric_limits<std::int32_t>::max()) {
            m_error = true;
            return;
        }
        // Storing uses only the plain short form and FF, so a size of exactly 127 already takes
        // the long form.
        if (size < 0x7F) {
            std::uint8_t b = static_cast<std::uint8_t>(size);
            fixed(b);
        } else {
            std::uint8_t b = LongForm;
            std::int32_t length = static_cast<std::int32_t>(size);
            fixed(b);
            fixed(length);
        }
        put(bytes.constData(), size);
        return;
    }
    const qsizetype length = textLength();
    if (length < 0)
        return;
    bytes = m_bytes.mid(m_position, length);
    m_position += length;
}

void SerialStream::text(QString& text)
{
    // Text is carried as UTF-8 through the byte-block form.
    QByteArray utf8 = isStoring() ? text.toUtf8() : QByteArray();
    this->text(utf8);
    if (isLoading() && !m_error)
        text = QString::fromUtf8(utf8);
}

void SerialStream::wideText(QString& text)
{
    if (isStoring()) {
        std::int32_t units = static_cast<std::int32_t>(text.size());
        count(units);
        // Each UTF-16 code unit, surrogate halves included, is written as two little-endian bytes.
        for (QChar c : std::as_const(text)) {
            std::uint16_t unit = c.unicode();
            fixed(unit);
        }
        return;
    }
    std::int32_t units = 0;
    count(units);
    // The whole payload is checked up front, so a count far beyond the data fails before a string
    // of that size is allocated.
    if (m_error || !take(qsizetype { units } * 2))
        return;
    QString read(units, Qt::Uninitialized);
    for (std::int32_t i = 0; i < units; ++i) {
        std::uint16_t unit = 0;
        fixed(unit);
        read[i] = QChar(unit);
    }
    text = read;
}

void SerialStream::value(Value& v)
{
    if (isStoring()) {
        std::int32_t id = VoidId;
        // Narrow and wide strings are both written as wide text, so either comes back through
        // Value::wide.
        switch (v.kind()) {
        case ValueKind::Void:
            count(id);
            return;
        case ValueKind::Int: {
            id = Int32Id;
            std::int32_t i = v.toInt();
            count(id);
            int32(i);
            return;
        }
        case ValueKind::Int64: {
            id = Int64Id;
            std::int64_t l = v.toInt64();
            count(id);
            int64(l);
            return;
        }
        case ValueKind::String:
        case ValueKind::WString: {
            id = WideTextId;
            QString t = QString::fromStdString(v.text());
            count(id);
            wideText(t);
            return;
        }
        // Any other kind has no id here, and the error stops the rest of the stream.
        default:
            m_error = true;
            return;
        }
    }
    std::int32_t id = 0;
    count(id);
    if (m_error)
        return;
    switch (id) {
    case VoidId:
        v = Value();
        return;
    case Int32Id: {
        std::int32_t i = 0;
        int32(i);
        if (!m_error)
            v = Value(i);
        return;
    }
    case Int64Id: {
        std::int64_t l = 0;
        int64(l);
        if (!m_error)
            v = Value(l);
        return;
    }
    case WideTextId: {
        QString t;
        wideText(t);
        if (!m_error)
            v = Value::wide(t.toStdString());
        return;
    }
    default:
        m_error = true;
        return;
    }
}

void SerialStream::rect(QRect& r)
{
    // Example: QRect(2, 3, 10, 5) has right() 11 and bottom() 7, so 2, 3, 12, 8 are written;
    // loading subtracts one from the last two again.
    std::int32_t left = r.left();
    std::int32_t top = r.top();
    // From the edges, not width(), which overflows for rectangles a damaged file held.
    std::int32_t right = clampToInt(std::int64_t { r.right() } + 1);
    std::int32_t bottom = clampToInt(std::int64_t { r.bottom() } + 1);
    int32(left);
    int32(top);
    int32(right);
    int32(bottom);
    if (isLoading() && !m_error)
        r.setCoords(
            left, top, clampToInt(std::int64_t { right } - 1), clampToInt(std::int64_t { bottom } - 1));
}

void SerialStream::flagPair(bool& a, bool& b)
{
    // Example: a true and b false give 0x84; loading looks only at bits 7 and 6.
    std::uint8_t byte = static_cast<std::uint8_t>((a ? 0x80 : 0) | (b ? 0x40 : 0) | (a || b ? 0x04 : 0));
    fixed(byte);
    if (isLoading() && !m_error) {
        a = (byte & 0x80) != 0;
        b = (byte & 0x40) != 0;
    }
}

void SerialStream::magic()
{
    std::int32_t word = MagicWord;
    int32(word);
    // On loading, a different word marks the stream as faulty; when storing, the word is only
    // written.
    if (word != MagicWord)
        m_error = true;
}

void SerialStream::marker(QByteArrayView expected)
{
    if (isStoring()) {
        put(expected.data(), expected.size());
        return;
    }
    if (!take(expected.size()))
        return;
    // The bytes are compared before m_position moves, so a mismatch leaves the position at the
    // marker.
    if (QByteArrayView(m_bytes.constData() + m_position, expected.size()) != expected) {
        m_error = true;
        return;
    }
    m_position += expected.size();
}

} // namespace mv
