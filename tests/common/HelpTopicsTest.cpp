/*
 * Checks that the topics RegisterHelpTopics registers hold exactly the texts and titles of golden
 * files in the test data folder. It also checks that the card template survives the store's pack
 * and unpack.
 */
#include "framework/help/HelpTopicStore.h"
#include "topics/RegisterHelpTopics.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(MARVOLANE_TEST_DATA "/topics/") + QString::fromLatin1(name));
    // An unopenable file gives an empty array, so a missing golden file fails the comparison
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(HelpTopics, BothTemplatesAreRegisteredWithTheirExactTexts)
{
    RegisterHelpTopics();
    const QByteArray card = mv::HelpTopicStore::text(StoryCardTemplateTopic).toUtf8();
    EXPECT_EQ(card.size(), 742);
    EXPECT_EQ(card, golden("StoryCardTemplate.qtf"));
    EXPECT_EQ(mv::HelpTopicStore::title(StoryCardTemplateTopic), QString());
    EXPECT_EQ(mv::HelpTopicStore::text(AboutTemplateTopic).toUtf8(), golden("AboutTemplate.qtf"));
    EXPECT_EQ(mv::HelpTopicStore::title(AboutTemplateTopic), u"Marvolane"_qs);
}

TEST(HelpTopics, CardTemplateSurvivesACompressedRoundTrip)
{
    const QByteArray card = golden("StoryCardTemplate.qtf");
    ASSERT_EQ(card.size(), 742);
    const QByteArray packed = mv::HelpTopicStore::pack(card);
    // pack must actually shrink the 742-byte text, and unpack must restore it byte for byte.
    EXPECT_LT(packed.size(), card.size());
    EXPECT_EQ(mv::HelpTopicStore::unpack(packed), card);
}
