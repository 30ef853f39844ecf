/*
 * Tests FramedBlock, which wraps a serializer's output in a frame: an opening tag, the payload, a
 * closing tag, and a length. load checks the frame and replays the same serializer in loading
 * mode. loadWithBackup also puts the owner back as it was when loading fails. Pair serves as the
 * owner because one serialize function both writes and reads its fields through SerialStream, and
 * its trailing magic() makes a read fail after both numbers are already taken.
 */
#include "SampleSettings.h"

#include "framework/serial/FramedBlock.h"

#include <gtest/gtest.h>

using mv::FramedBlock;
using mv::SerialStream;
using serialtest::hex;

namespace {

// A small owner whose reading can fail halfway: two numbers, then a check word.
struct Pair {
    std::int32_t first = 1;
    std::int32_t second = 2;
    // Used in both directions: storing writes the fields, loading overwrites them, so a failure at
    // magic() comes after first and second have changed.
    void serialize(SerialStream& s)
    {
        s.int32(first);
        s.int32(second);
        s.magic();
    }
    mv::SerializeFunction serializer()
    {
        return [this](SerialStream& s) { serialize(s); };
    }
};

// The frame store writes for Pair {7, 8}, spaced in groups of four bytes as the damaged cases
// below label them.
const char* const GoodPair = "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7D  65 6E 64 00  14 00 00 00";

} // namespace

TEST(FramedBlockTest, StoresDataPayloadEndAndLength)
{
    Pair pair { 7, 8 };
    EXPECT_EQ(serialtest::spaced(FramedBlock::store(pair.serializer())), serialtest::spaced(hex(GoodPair)));
}

TEST(FramedBlockTest, ReadsAGoodFrameAndIgnoresWhatFollows)
{
    // Bytes after a complete frame are ignored, not treated as damage.
    for (const QByteArray& block : { hex(GoodPair), hex(GoodPair) + "trailing bytes" }) {
        Pair pair;
        EXPECT_TRUE(FramedBlock::load(block, pair.serializer()));
        EXPECT_EQ(pair.first, 7);
        EXPECT_EQ(pair.second, 8);
    }
}

TEST(FramedBlockTest, RejectsEveryDamagedFrame)
{
    // Each case changes GoodPair in one place. "Payload shorter" drops the second number and
    // shortens the length to match. "Payload longer" adds a byte before the closing tag that Pair
    // never reads.
    const std::pair<const char*, const char*> cases[] = {
        { "wrong opening tag",
            "64 61 74 62  07 00 00 00  08 00 00 00  7B 4D 67 7D  65 6E 64 00  14 00 00 00" },
        { "wrong closing tag",
            "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7D  65 6E 64 01  14 00 00 00" },
        { "length too small",
            "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7D  65 6E 64 00  13 00 00 00" },
        { "length too large",
            "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7D  65 6E 64 00  15 00 00 00" },
        { "payload shorter than read", "64 61 74 61  07 00 00 00  7B 4D 67 7D  65 6E 64 00  10 00 00 00" },
        { "payload longer than read",
            "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7D 00  65 6E 64 00  15 00 00 00" },
        { "wrong magic inside",
            "64 61 74 61  07 00 00 00  08 00 00 00  7B 4D 67 7C  65 6E 64 00  14 00 00 00" },
    };
    for (const auto& [label, bytes] : cases) {
        Pair pair;
        EXPECT_FALSE(FramedBlock::load(hex(bytes), pair.serializer())) << label;
    }
}

TEST(FramedBlockTest, EveryTruncationIsAnErrorAndRestoresTheOwner)
{
    const QByteArray good = hex(GoodPair);
    // Tries every proper prefix, including the empty one.
    for (qsizetype length = 0; length < good.size(); ++length) {
        // A copy on the heap with nothing after it, so a read past the end is caught by
        // the address sanitizer build.
        const QByteArray cut(good.constData(), length);
        // The starting values differ from those in GoodPair, so any partial load would show.
        Pair pair { -1, -2 };
        EXPECT_FALSE(FramedBlock::loadWithBackup(cut, pair.serializer())) << length;
        EXPECT_EQ(pair.first, -1) << length;
        EXPECT_EQ(pair.second, -2) << length;
    }
}

TEST(FramedBlockTest, AnErrorMidwayRestoresWhatWasAlreadyRead)
{
    // Both numbers are read before the wrong check word is met.
    Pair pair { -1, -2 };
    // The check word is zeroed, so the failure happens only after both numbers are read.
    const QByteArray block
        = hex("64 61 74 61  07 00 00 00  08 00 00 00  00 00 00 00  65 6E 64 00  14 00 00 00");
    EXPECT_FALSE(FramedBlock::loadWithBackup(block, pair.serializer()));
    EXPECT_EQ(pair.first, -1);
    EXPECT_EQ(pair.second, -2);

    // The same owner loads normally afterwards, so the failed attempt left nothing behind that
    // blocks a later read.
    EXPECT_TRUE(FramedBlock::loadWithBackup(hex(GoodPair), pair.serializer()));
    EXPECT_EQ(pair.first, 7);
}

TEST(FramedBlockTest, AnEmptyBlockChangesNothing)
{
    int calls = 0;
    // The serializer is never called for an empty block, not even to take a backup.
    EXPECT_FALSE(FramedBlock::loadWithBackup({}, [&](SerialStream&) { ++calls; }));
    EXPECT_EQ(calls, 0);
}
