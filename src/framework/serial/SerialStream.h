#pragma once

#include "framework/core/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

namespace mv {

class SerialStream;

// One function per owner describes its stored state; the same function writes it
// when the stream stores and reads it back into the same places when it loads.
using SerializeFunction = std::function<void(SerialStream&)>;

// The binary settings stream: little-endian, unaligned, and symmetrical, so each
// element call either appends the variable's bytes or reads them into the variable.
// Reading never goes past the end of the buffer; the first fault (missing bytes, a
// length beyond the data, an unknown type id, a wrong marker) puts the stream in
// its error state, after which every further call leaves its variable untouched.
class SerialStream {
public:
    static SerialStream forStoring();
    static SerialStream forLoading(QByteArray bytes);

    bool isLoading() const { return m_loading; }
    bool isStoring() const { return !m_loading; }
    bool isError() const { return m_error; }
    void setError() { m_error = true; }

    // What has been stored so far (storing), or the buffer being read (loading).
    const QByteArray& bytes() const { return m_bytes; }
    // Bytes stored so far, or bytes consumed so far.
    qsizetype position() const { return m_loading ? m_position : m_bytes.size(); }

    void int32(std::int32_t& v);
    void int64(std::int64_t& v);
    void real(double& v);
    void boolean(bool& v);
    // Unsigned count: one byte below 255, otherwise FF and an int32. Storing a
    // negative count is a programming fault and puts the stream in its error state.
    void count(std::int32_t& n);
    // Stores `current` as count current + 1; returns the version read (or `current`
    // when storing, or after an error).
    int version(int current);
    // UTF-8 text, or any byte block, with its length in front.
    void text(QByteArray& bytes);
    void text(QString& text);
    // UTF-16 code units with their count in front.
    void wideText(QString& text);
    // Type id then the value's bytes: void, int32, wide text and int64 only; storing
    // a value of any other kind puts the stream in its error state.
    void value(Value& v);
    // Left, top, right, bottom, where right = left + width and bottom = top + height
    // (one past the last pixel, unlike QRect::right()), so that any QRect comes back
    // exactly.
    void rect(QRect& r);
    // One byte: a in bit 7, b in bit 6, bit 2 set when either is.
    void flagPair(bool& a, bool& b);
    // The closing check word 7D674D7B.
    void magic();
    // Fixed bytes: appended when storing, compared when loading.
    void marker(QByteArrayView expected);

private:
    explicit SerialStream(bool loading, QByteArray bytes);

    // True when n more bytes can be read; otherwise enters the error state.
    bool take(qsizetype n);
    void put(const void* data, qsizetype n);
    template <typename T> void fixed(T& v);
    qsizetype textLength();
    void readByte(std::uint8_t& b);

    bool m_loading = false;
    bool m_error = false;
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

} // namespace mv
