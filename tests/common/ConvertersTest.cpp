/*
 * Checks the converters that turn stored codes into shown text: the work item, sprint and planned
 * converters, a tag-list converter, MapConvert, and the adapter that controls use. It also checks
 * how a translator applies to the shown words. Results go through Shown, so Null and the empty
 * text print differently. The parameterised table holds a reference to each converter. The shared
 * converters come from getters that, as one test checks, return the same instance on every call.
 */
#include "common/ConvertPlanned.h"
#include "common/ConvertSprintState.h"
#include "common/ConvertTagToText.h"
#include "common/ConvertWorkItemState.h"
#include "common/MapConvert.h"
#include "framework/core/Translation.h"
#include "framework/ui/DropList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// What a converter gave: "Null" for a Null of any kind, else the text in quotes,
// so that Null and the empty text (both "shown empty") stay apart.
std::string Shown(const mv::Value& value)
{
    // A Null that is text is not caught here and is printed quoted, so the empty text shows as two
    // quotes.
    if (value.isVoid())
        return "Null";
    if (value.isNull() && !value.isText())
        return "Null";
    return '"' + value.toString() + '"';
}

struct ConvertCase {
    const char* name;
    // A reference is stored, so each converter must outlive the table; UrgentAndDocs keeps its
    // instance static for that.
    const ValueConvert& convert;
    mv::Value input;
    const char* expected;
};

void PrintTo(const ConvertCase& c, std::ostream* out)
{
    *out << c.name;
}

ConvertTagToText& UrgentAndDocs()
{
    // The lambda runs once, on the first call, and every later call and table row shares the one
    // instance it built.
    static ConvertTagToText convert = [] {
        ConvertTagToText tags;
        // Keys as the cursor gives TAG_ID (int8); lookups come with plain ints.
        tags.Add(std::int64_t { 3 }, "Urgent");
        tags.Add(std::int64_t { 7 }, "Docs");
        return tags;
    }();
    return convert;
}

class ConverterFormats : public ::testing::TestWithParam<ConvertCase> { };

TEST_P(ConverterFormats, AsTheTableSays)
{
    EXPECT_EQ(Shown(GetParam().convert.Format(GetParam().input)), GetParam().expected);
}

// Work item and sprint codes outside their known values give the empty text, while void, a Null
// int and the empty text give Unset. int64, a double (1.75 is truncated to 1) and true are read as
// integers. Planned comes only from 1, whether number or text. A tag list maps each
// comma-separated id and joins the results with ", ". An unknown id adds an empty entry, but in
// first place it writes no separator. Null stays Null, and an integer or date gives [Invalid
// data].
const ConvertCase convertCases[] = {
    { "WorkItemNotStarted", GetWorkItemStateConvert(), 0, "\"Not Started\"" },
    { "WorkItemInProgress", GetWorkItemStateConvert(), 1, "\"In Progress\"" },
    { "WorkItemDone", GetWorkItemStateConvert(), 2, "\"Done\"" },
    { "WorkItemThreeIsEmptyText", GetWorkItemStateConvert(), 3, "\"\"" },
    { "WorkItemMinusOneIsEmptyText", GetWorkItemStateConvert(), -1, "\"\"" },
    { "WorkItemVoidIsUnset", GetWorkItemStateConvert(), mv::Value(), "\"Unset\"" },
    { "WorkItemNullIntIsUnset", GetWorkItemStateConvert(), mv::NullInt, "\"Unset\"" },
    { "WorkItemEmptyTextIsUnset", GetWorkItemStateConvert(), "", "\"Unset\"" },
    { "WorkItemInt64", GetWorkItemStateConvert(), std::int64_t { 2 }, "\"Done\"" },
    { "WorkItemDoubleTruncates", GetWorkItemStateConvert(), 1.75, "\"In Progress\"" },
    { "WorkItemFlag", GetWorkItemStateConvert(), true, "\"In Progress\"" },
    { "SprintPlanning", GetSprintStateConvert(), 0, "\"Planning\"" },
    { "SprintStarted", GetSprintStateConvert(), 1, "\"Started\"" },
    { "SprintClosed", GetSprintStateConvert(), 2, "\"Closed\"" },
    { "SprintFiveIsEmptyText", GetSprintStateConvert(), 5, "\"\"" },
    { "SprintNullIsUnset", GetSprintStateConvert(), mv::NullInt, "\"Unset\"" },
    { "PlannedText1", GetPlannedConvert(), "1", "\"Planned\"" },
    { "PlannedInteger1", GetPlannedConvert(), 1, "\"Planned\"" },
    { "PlannedText0", GetPlannedConvert(), "0", "\"Unplanned\"" },
    { "PlannedEmptyText", GetPlannedConvert(), "", "\"Unplanned\"" },
    { "PlannedNull", GetPlannedConvert(), mv::Value(), "\"Unplanned\"" },
    { "PlannedInteger2", GetPlannedConvert(), 2, "\"Unplanned\"" },
    { "TagsBoth", UrgentAndDocs(), "3,7", "\"Urgent, Docs\"" },
    { "TagsOne", UrgentAndDocs(), "7", "\"Docs\"" },
    { "TagsUnknownInTheMiddle", UrgentAndDocs(), "3,9,7", "\"Urgent, , Docs\"" },
    { "TagsUnknownFirstWritesNoSeparator", UrgentAndDocs(), "9,3", "\"Urgent\"" },
    { "TagsUnknownLastKeepsSeparator", UrgentAndDocs(), "3,9", "\"Urgent, \"" },
    { "TagsEmptyPartsDropped", UrgentAndDocs(), "3,,7,", "\"Urgent, Docs\"" },
    { "TagsLeadingBlanksAndTrailingJunk", UrgentAndDocs(), " 3, 7x", "\"Urgent, Docs\"" },
    { "TagsWideText", UrgentAndDocs(), mv::Value::wide("7,3"), "\"Docs, Urgent\"" },
    { "TagsEmptyText", UrgentAndDocs(), "", "\"\"" },
    { "TagsNullStaysNull", UrgentAndDocs(), mv::Value(), "Null" },
    { "TagsIntegerIsInvalid", UrgentAndDocs(), 3, "\"[Invalid data]\"" },
    { "TagsDateIsInvalid", UrgentAndDocs(), mv::Date(2024, 5, 1), "\"[Invalid data]\"" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ConverterFormats, ::testing::ValuesIn(convertCases),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

// Keys are added as int64 and looked up with plain ints. A second Add for key 2 keeps the first
// text and is not counted, so GetCount is 2.
TEST(MapConvert, FindsKeysAcrossIntegerKindsAndGivesNullForMissingOnes)
{
    MapConvert logins;
    logins.Add(std::int64_t { 1 }, "Zulu");
    logins.Add(std::int64_t { 2 }, "Alpha");
    logins.Add(std::int64_t { 2 }, "Second copy is ignored");
    EXPECT_EQ(Shown(logins.Format(1)), "\"Zulu\"");
    EXPECT_EQ(Shown(logins.Format(std::int64_t { 2 })), "\"Alpha\"");
    EXPECT_EQ(Shown(logins.Format(3)), "Null");
    EXPECT_EQ(Shown(logins.Format(mv::NullInt)), "Null");
    // Text is not a number: a cell holding "1" is not login 1.
    EXPECT_EQ(Shown(logins.Format("1")), "Null");
    EXPECT_EQ(logins.GetCount(), 2);
}

TEST(ConverterAdapter, GivesTheTextControlsShow)
{
    // ToConverter wraps a converter into the callable that controls use. A Null from the
    // converter, as the tag converter gives for void, becomes the empty QString.
    const auto converter = ToConverter(GetSprintStateConvert());
    EXPECT_EQ(converter(1), QStringLiteral("Started"));
    EXPECT_EQ(converter(mv::Value()), QStringLiteral("Unset"));
    EXPECT_EQ(ToConverter(UrgentAndDocs())(mv::Value()), QString());
}

TEST(SharedConverters, AreOneInstanceEach)
{
    EXPECT_EQ(&GetWorkItemStateConvert(), &GetWorkItemStateConvert());
    EXPECT_EQ(&GetSprintStateConvert(), &GetSprintStateConvert());
    EXPECT_EQ(&GetPlannedConvert(), &GetPlannedConvert());
}

// Restores the untranslated texts when a test has installed a catalogue.
class TranslatorScope {
public:
    // Each text comes back wrapped in angle brackets, so an expectation shows which words went
    // through the translator.
    TranslatorScope()
    {
        mv::setTranslator([](const char* text) { return u'<' + QString::fromUtf8(text) + u'>'; });
    }
    // An empty function puts the untranslated texts back, and the destructor also runs when an
    // ASSERT returns early, so later tests see plain words.
    ~TranslatorScope() { mv::setTranslator({}); }
    // Copying is removed because a copy's destructor would reset the translator a second time.
    TranslatorScope(const TranslatorScope&) = delete;
    TranslatorScope& operator=(const TranslatorScope&) = delete;
};

// Every word passes through the translator, [Invalid data] included. The empty text for an unknown
// code does not, or it would show as <>.
TEST(ConverterTranslation, TranslatesEveryWordButNotTheEmptyText)
{
    const TranslatorScope translated;
    EXPECT_EQ(Shown(GetWorkItemStateConvert().Format(2)), "\"<Done>\"");
    EXPECT_EQ(Shown(GetWorkItemStateConvert().Format(mv::Value())), "\"<Unset>\"");
    EXPECT_EQ(Shown(GetWorkItemStateConvert().Format(7)), "\"\"");
    EXPECT_EQ(Shown(GetSprintStateConvert().Format(7)), "\"\"");
    EXPECT_EQ(Shown(GetPlannedConvert().Format(0)), "\"<Unplanned>\"");
    EXPECT_EQ(Shown(UrgentAndDocs().Format(3)), "\"<[Invalid data]>\"");
}

} // namespace
