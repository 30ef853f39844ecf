#pragma once

#include "framework/serial/SerialStream.h"

#include <QByteArray>

namespace mv {

// The envelope of the settings file and of each editor block: "data", the payload,
// "end" with a zero byte, and the int32 count of bytes from "data" through that zero.
// Bytes after the envelope are ignored.
class FramedBlock {
public:
    static QByteArray store(const SerializeFunction& serialize);

    // Reads the payload straight into the target; false on any fault, in which case
    // the target may be half loaded.
    static bool load(const QByteArray& block, const SerializeFunction& serialize);

    // The whole block counts or none of it: the target's current state is kept in
    // memory first and read back after a fault. An empty block changes nothing.
    static bool loadWithBackup(const QByteArray& block, const SerializeFunction& serialize);
};

} // namespace mv
