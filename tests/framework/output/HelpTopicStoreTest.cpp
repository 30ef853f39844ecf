#include "framework/help/HelpTopicStore.h"

#include <gtest/gtest.h>

using mv::HelpTopicStore;

TEST(HelpTopicStore, RegisteredTopicIsFoundByItsTopicNameAndUnpacked)
{
    const QByteArray text = QByteArrayLiteral("[s0; Hello `& welcome]");
    const QByteArray packed = HelpTopicStore::pack(text);
    ASSERT_FALSE(packed.isEmpty());
    HelpTopicStore::registerTopic(u"<Test/app.tpp/all.i>"_qs, u"Hello$en-us"_qs, u"Hi"_qs,
        reinterpret_cast<const unsigned char*>(packed.constData()), int(packed.size()));

    EXPECT_TRUE(HelpTopicStore::contains(u"topic://Test/app/Hello$en-us"_qs));
    EXPECT_EQ(HelpTopicStore::text(u"topic://Test/app/Hello$en-us"_qs), QString::fromUtf8(text));
    EXPECT_EQ(HelpTopicStore::title(u"topic://Test/app/Hello$en-us"_qs), u"Hi"_qs);
    // An unregistered path gives a null string, not merely an empty one.
    EXPECT_TRUE(HelpTopicStore::text(u"topic://Test/app/Missing$en-us"_qs).isNull());
}

TEST(HelpTopicStore, RegisteringAgainReplacesTheTopic)
{
    // The same group and name registered twice; the later text must win.
    for (const char* text : { "first", "second" }) {
        const QByteArray packed = HelpTopicStore::pack(text);
        HelpTopicStore::registerTopic(u"<Test/app.tpp/all.i>"_qs, u"Again"_qs, QString(),
            reinterpret_cast<const unsigned char*>(packed.constData()), int(packed.size()));
    }
    EXPECT_EQ(HelpTopicStore::text(u"topic://Test/app/Again"_qs), u"second"_qs);
}

TEST(HelpTopicStore, DamagedOrCutOffDataGivesNoText)
{
    const QByteArray packed = HelpTopicStore::pack(QByteArray(2000, 'x'));
    // Dropping the last three bytes cuts the stream. Both that and input that is not zlib must
    // give a null array rather than partial text.
    EXPECT_TRUE(HelpTopicStore::unpack(packed.left(packed.size() - 3)).isNull());
    EXPECT_TRUE(HelpTopicStore::unpack(QByteArrayLiteral("not zlib at all")).isNull());
    EXPECT_EQ(HelpTopicStore::unpack(packed), QByteArray(2000, 'x'));
    // Empty input packs to data that unpacks to empty.
    EXPECT_EQ(HelpTopicStore::unpack(HelpTopicStore::pack(QByteArray())), QByteArray(""));
}

TEST(HelpTopicStore, TopicNameComesFromTheGroup)
{
    // The path takes the group from inside the angle brackets, drops the .tpp extension and the
    // trailing segment, and appends the topic name.
    EXPECT_EQ(HelpTopicStore::pathOf(u"<Marvolane/app.tpp/all.i>"_qs, u"AboutTemplate$en-us"_qs),
        u"topic://Marvolane/app/AboutTemplate$en-us"_qs);
    // A group not in the angle-bracket form gives an empty path.
    EXPECT_TRUE(HelpTopicStore::pathOf(u"Marvolane/app"_qs, u"X"_qs).isEmpty());
}
