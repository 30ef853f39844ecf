/*
 * Stores and loads the frame through one routine, frame(), which runs the same tag, payload and
 * length steps in either direction. loadWithBackup stores the target's state before loading so
 * that a failed load can be undone.
 */
#include "framework/serial/FramedBlock.h"

namespace mv {

namespace {

constexpr QByteArrayView OpeningTag("data", 4);
constexpr QByteArrayView ClosingTag("end\0", 4);

void frame(SerialStream& stream, const SerializeFunction& serialize)
{
    stream.marker(OpeningTag);
    // A block without the opening tag fails before the payload runs, leaving the target untouched.
    if (stream.isError())
        return;
    serialize(stream);
    stream.marker(ClosingTag);
    // The count is taken before the int32 itself is written; a count past the int32 range, or (on
    // loading) a stored count unequal to the bytes read, fails the stream.
    const qsizetype framed = stream.position();
    std::int32_t length = static_cast<std::int32_t>(framed);
    stream.int32(length);
    if (length != framed)
        stream.setError();
}

} // namespace

QByteArray FramedBlock::store(const SerializeFunction& serialize)
{
    SerialStream stream = SerialStream::forStoring();
    frame(stream, serialize);
    return stream.bytes();
}

bool FramedBlock::load(const QByteArray& block, const SerializeFunction& serialize)
{
    SerialStream stream = SerialStream::forLoading(block);
    frame(stream, serialize);
    return !stream.isError();
}

bool FramedBlock::loadWithBackup(const QByteArray& block, const SerializeFunction& serialize)
{
    if (block.isEmpty())
        return false;
    const QByteArray backup = store(serialize);
    if (load(block, serialize))
        return true;
    // Still false, even though the old state is restored.
    load(backup, serialize);
    return false;
}

} // namespace mv
