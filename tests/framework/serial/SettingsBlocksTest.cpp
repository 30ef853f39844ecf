/*
 * Checks SettingsBlocks, the table of named byte blocks written inside the main window's settings.
 * It covers the order in which names are registered, the stored form of the table, loads that meet
 * unknown, missing or damaged entries, and the framed per-editor blocks filled through storeBlock
 * and loadBlock. The store and load helpers pass a table through a fresh SerialStream. The entry
 * helper writes one name-and-block pair the way the table does, so tests can build input by hand.
 */
#include "SampleSettings.h"

#include "framework/serial/FramedBlock.h"
#include "framework/serial/SettingsBlocks.h"

#include <gtest/gtest.h>

using mv::SerialStream;
using mv::SettingsBlocks;
using serialtest::hex;
using serialtest::programBlocks;
using namespace Qt::StringLiterals;

namespace {

QByteArray store(SettingsBlocks& blocks)
{
    SerialStream out = SerialStream::forStoring();
    blocks.serialize(out);
    return out.bytes();
}

// True only if the stream raised no error while reading the table.
bool load(SettingsBlocks& blocks, const QByteArray& bytes)
{
    SerialStream in = SerialStream::forLoading(bytes);
    blocks.serialize(in);
    return !in.isError();
}

// An entry is two text elements, the name then the block, each with its own length form.
QByteArray entry(const char* name, const QByteArray& block)
{
    SerialStream out = SerialStream::forStoring();
    QByteArray n(name), b(block);
    out.text(n);
    out.text(b);
    return out.bytes();
}

} // namespace

TEST(SettingsBlocksTest, TheColourSelectorsNamesComeFirstThenTheProgramsInOrder)
{
    // programBlocks registers four names, yet six come back: the two colour-selector names always
    // lead.
    EXPECT_EQ(programBlocks().names(),
        (QStringList { u"PalCtrl"_s, u"DlgSelectColor"_s, u"ImpedimentEdit"_s, u"TaskEdit"_s, u"StoryEdit"_s,
            u"SprintEdit"_s }));
}

TEST(SettingsBlocksTest, RegisterEditorConfigAddsToTheProcessTableOnce)
{
    // This writes the process-wide table from SettingsBlocks::global(), which other tests in the
    // process can also change. The test therefore checks that the name appears once, not the whole
    // list.
    mv::RegisterEditorConfig(u"SerialTestEditor"_s);
    mv::RegisterEditorConfig(u"SerialTestEditor"_s);
    const QStringList names = SettingsBlocks::global().names();
    EXPECT_EQ(names.count(u"SerialTestEditor"_s), 1);
    EXPECT_EQ(names.value(0), u"PalCtrl"_s);
    EXPECT_EQ(names.value(1), u"DlgSelectColor"_s);
}

TEST(SettingsBlocksTest, FreshTableStoresEveryEntryEmpty)
{
    SettingsBlocks blocks = programBlocks();
    // 01 is version 0. 07 is the entry count plus one, for six entries. Each entry is the
    // length-prefixed name followed by 00 for an empty block, and the magic closes the table.
    EXPECT_EQ(store(blocks),
        hex("01 07"
            "07 50 61 6C 43 74 72 6C 00"
            "0E 44 6C 67 53 65 6C 65 63 74 43 6F 6C 6F 72 00"
            "0E 49 6D 70 65 64 69 6D 65 6E 74 45 64 69 74 00"
            "08 54 61 73 6B 45 64 69 74 00"
            "09 53 74 6F 72 79 45 64 69 74 00"
            "0A 53 70 72 69 6E 74 45 64 69 74 00"
            "7B 4D 67 7D"));
}

TEST(SettingsBlocksTest, UnknownEntriesAreSkippedAndMissingOnesKeepTheirBlock)
{
    SettingsBlocks blocks = programBlocks();
    blocks.setBlock(u"TaskEdit"_s, "kept");
    // The count is 04 for three entries. LaterEdit's 300-byte block uses the long length form and
    // is read but not kept.
    const QByteArray bytes = hex("01 04") + entry("StoryEdit", "story")
        + entry("LaterEdit", QByteArray(300, 'x')) + entry("SprintEdit", "sprint") + hex("7B 4D 67 7D");
    ASSERT_TRUE(load(blocks, bytes));
    EXPECT_EQ(blocks.block(u"StoryEdit"_s), "story");
    EXPECT_EQ(blocks.block(u"SprintEdit"_s), "sprint");
    // TaskEdit has no entry in the input, so its block keeps the value it had before loading.
    EXPECT_EQ(blocks.block(u"TaskEdit"_s), "kept");
    EXPECT_FALSE(blocks.isRegistered(u"LaterEdit"_s));
}

TEST(SettingsBlocksTest, AWrongMagicRejectsTheTable)
{
    SettingsBlocks blocks = programBlocks();
    // StoryEdit is read before the bad magic, yet its block is still empty after the failed load.
    const QByteArray bytes = hex("01 02") + entry("StoryEdit", "story") + hex("7B 4D 67 00");
    EXPECT_FALSE(load(blocks, bytes));
    EXPECT_TRUE(blocks.block(u"StoryEdit"_s).isEmpty());
}

TEST(SettingsBlocksTest, ACountOfZeroIsDamage)
{
    SettingsBlocks blocks = programBlocks();
    // The count byte is the number of entries plus one, so 00 is damage and 01 is an empty table.
    EXPECT_FALSE(load(blocks, hex("01 00 7B 4D 67 7D")));
    EXPECT_TRUE(load(blocks, hex("01 01 7B 4D 67 7D")));
}

TEST(SettingsBlocksTest, LongBlocksRoundTrip)
{
    SettingsBlocks blocks = programBlocks();
    // 1000 bytes needs the long length form, and 127 is one past what the one-byte short form
    // holds.
    blocks.setBlock(u"PalCtrl"_s, QByteArray(1000, '\xAB'));
    blocks.setBlock(u"SprintEdit"_s, QByteArray(127, '\0'));
    SettingsBlocks read = programBlocks();
    ASSERT_TRUE(load(read, store(blocks)));
    EXPECT_EQ(read.block(u"PalCtrl"_s), QByteArray(1000, '\xAB'));
    EXPECT_EQ(read.block(u"SprintEdit"_s), QByteArray(127, '\0'));
}

TEST(SettingsBlocksTest, TheRefreshRunsBeforeStoring)
{
    SettingsBlocks blocks = programBlocks();
    blocks.setBeforeStore([&] { blocks.setBlock(u"PalCtrl"_s, "palette"); });
    // The block set by the callback shows up in the output as text, with its length byte 07 in
    // front of it.
    EXPECT_TRUE(store(blocks).contains(hex("07 70 61 6C 65 74 74 65")));
}

TEST(SettingsBlocksTest, EditorBlocksAreFramedAndADamagedOneLeavesTheEditor)
{
    SettingsBlocks blocks = programBlocks();
    mv::WindowPlacement editor { QRect(1, 2, 3, 4), QRect(5, 6, 7, 8), false, true };
    const auto serializer = [&](SerialStream& s) {
        s.version(1);
        editor.serialize(s);
    };
    // An unset block holds nothing to read, so loadBlock returns false.
    EXPECT_FALSE(blocks.loadBlock(u"TaskEdit"_s, serializer)) << "an empty block loads nothing";

    blocks.storeBlock(u"TaskEdit"_s, serializer);
    const QByteArray stored = blocks.block(u"TaskEdit"_s);
    // storeBlock wraps the serializer's output in a FramedBlock. FramedBlock::load also accepts it
    // with a reader that asks for version 0.
    EXPECT_TRUE(stored.startsWith("data\x02\x01"));
    EXPECT_TRUE(mv::FramedBlock::load(stored, [](SerialStream& s) {
        mv::WindowPlacement p;
        s.version(0);
        p.serialize(s);
    }));

    const mv::WindowPlacement before = editor;
    editor = {};
    ASSERT_TRUE(blocks.loadBlock(u"TaskEdit"_s, serializer));
    EXPECT_EQ(editor, before);

    QByteArray damaged = stored;
    // Overwrites one byte inside the framed block. The editor starts from defaults that match
    // neither stored rect, so any partial read would show.
    damaged[damaged.size() - 5] = 'X';
    blocks.setBlock(u"TaskEdit"_s, damaged);
    const mv::WindowPlacement defaults { QRect(9, 9, 9, 9), QRect(9, 9, 9, 9), false, false };
    editor = defaults;
    EXPECT_FALSE(blocks.loadBlock(u"TaskEdit"_s, serializer));
    // The failed load leaves every field of the editor as it was before the load.
    EXPECT_EQ(editor, defaults);
}

TEST(SettingsBlocksTest, UnregisteredNamesHoldNothing)
{
    SettingsBlocks blocks = programBlocks();
    // setBlock and storeBlock ignore names that were never registered, and neither call registers
    // them.
    blocks.setBlock(u"Nobody"_s, "x");
    blocks.storeBlock(u"Nobody"_s, [](SerialStream&) {});
    EXPECT_TRUE(blocks.block(u"Nobody"_s).isEmpty());
    EXPECT_FALSE(blocks.names().contains(u"Nobody"_s));
}
