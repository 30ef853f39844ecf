/*
 * Checks the lookup loaders that fill maps, drop lists and tag displays from the database, with
 * each loader run as one parameterized case. A case wraps its loader in a LoaderRun that builds a
 * fresh target, loads it a given number of times and renders it as strings. It then pairs that run
 * with the entries expected after a good load and after a failed one. The seed rows belong to
 * products 5 and 6, so the product filters can be seen to drop the other product. The failure test
 * hides the case's table by renaming it, runs the loader, restores the table and then checks the
 * session's last failed statement.
 */
#include "common/LookupLoaders.h"
#include "common/ColorText.h"
#include "common/MapConvert.h"
#include "common/TagDisplay.h"
#include "framework/ui/DropList.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// The entries of a map as "key=name", probing the ids the seed rows use, and its size.
Entries MapEntries(const MapConvert& map)
{
    Entries entries;
    // Ids 0 to 30 cover every seeded key (1, 2, 10 to 12, 20 and 21), so a seed row with a key
    // above 30 would not appear among the entries.
    for (int id = 0; id <= 30; ++id)
        if (const mv::Value* name = map.Find(id))
            entries.push_back(std::to_string(id) + '=' + name->toString());
    // The count is appended so that a mapped id outside the probed range still shows up as a size
    // mismatch.
    entries.push_back("count=" + std::to_string(map.GetCount()));
    return entries;
}

// The entries of a drop list in their order, as "key=shown text", "Null" for the Null entry.
Entries ListEntries(const mv::DropList& list)
{
    Entries entries;
    for (int i = 0; i < list.entryCount(); ++i) {
        // An entry whose key and label are both null is written as "Null", so the expectations can
        // place it, for example last in LoginList.
        if (list.keyAt(i).isNull() && list.labelAt(i).isNull())
            entries.push_back("Null");
        else
            entries.push_back(list.keyAt(i).toString() + '=' + list.itemText(i).toStdString());
    }
    return entries;
}

// The first entry says whether LoadProductTags reported success, followed by one "key=name" per
// tag in the map's order; paper and ink are added only when valid, so tag 7, with an empty paper
// and a NULL ink, gives just "7=Docs".
Entries TagEntries(const TagMap& map, bool loaded)
{
    Entries entries { loaded ? "loaded" : "failed" };
    for (int i = 0; i < map.GetCount(); ++i) {
        std::string entry = std::to_string(map.GetKey(i)) + '=' + map[i].name.toStdString();
        if (map[i].paper.isValid())
            entry += " paper " + ColorToString(map[i].paper).toStdString();
        if (map[i].ink.isValid())
            entry += " ink " + ColorToString(map[i].ink).toStdString();
        entries.push_back(entry);
    }
    return entries;
}

// Runs a loader the given number of times on one target and tells what the target holds.
using LoaderRun = std::function<Entries(int times)>;

// Each call of the returned run builds a new Target, so runs share nothing; loading twice into one
// target is how the tests see that a second load replaces the first instead of adding to it.
template <typename Target, typename Load> LoaderRun RunOn(Load load, Entries (*describe)(const Target&))
{
    return [load, describe](int times) {
        Target target;
        for (int i = 0; i < times; ++i)
            load(target);
        return describe(target);
    };
}

// table is the table renamed to make the select fail, afterFailure is what the target holds after
// two failed loads, and statement is the SQL expected as the session's last failed statement.
struct LoaderCase {
    const char* name;
    const char* table;
    LoaderRun run;
    Entries loaded;
    Entries afterFailure;
    std::string statement;
    // Only a select with "order by" promises an order; the rest are compared as sets.
    bool ordered = false;
};

// Lets gtest print a case by its name instead of dumping its bytes when an expectation fails.
void PrintTo(const LoaderCase& c, std::ostream* out)
{
    *out << c.name;
}

// The entries as the case can promise them: in order, or sorted when the select has no order.
Entries Comparable(const LoaderCase& test, Entries entries)
{
    // Both sides are sorted alike, so "count=2" sorting among the "id=name" entries is harmless
    // and row order from the server cannot matter.
    if (!test.ordered)
        std::sort(entries.begin(), entries.end());
    return entries;
}

class LookupLoaders : public DatabaseFixture, public ::testing::WithParamInterface<LoaderCase> {
protected:
    LookupLoaders()
        : DatabaseFixture(MakeProgramDatabase)
    {
    }

    // Names are chosen so that alphabetical order (Alpha, Zulu) differs from id order, and every
    // row of product 6 is named "Elsewhere" so it is easy to spot if a product-5 load picks it up.
    void fillSuiteDatabase() override
    {
        exec("insert into LOGIN (LOGIN_ID, LOGIN_USERNAME, LOGIN_REALNAME) values "
             "(1, 'zulu', 'Zulu'), (2, 'alpha', 'Alpha')");
        exec("insert into PRODUCT (PRODUCT_ID, PRODUCT_NAME) values (1, 'Shop'), (2, 'Office')");
        exec("insert into SPRINT (SPRINT_ID, SPRINT_PRODUCT_ID, SPRINT_NAME) values "
             "(10, 5, 'Sprint A'), (11, 6, 'Elsewhere'), (12, 5, 'Sprint B')");
        exec("insert into MILESTONE (MILESTONE_ID, MILESTONE_PRODUCT_ID, MILESTONE_NAME) values "
             "(20, 5, 'Beta'), (21, 6, 'Elsewhere')");
        // Tag 7 has an empty paper and a NULL ink, while tag 9 has a two-part paper and an ink
        // outside 0..255; the test expects the paper to be dropped and the ink shown as 255,0,7.
        exec("insert into TAG (TAG_ID, TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR) "
             "values (3, 5, 'Urgent', '255,0,0', '255,255,255'), (7, 5, 'Docs', '', NULL), "
             "(8, 6, 'Elsewhere', '1,2,3', '4,5,6'), (9, 5, 'Odd', '255,0', '-1,256, 7')");
    }
};

TEST_P(LookupLoaders, LoadEveryRowOnceInTheSelectsOrder)
{
    const Entries expected = Comparable(GetParam(), GetParam().loaded);
    EXPECT_EQ(Comparable(GetParam(), GetParam().run(1)), expected);
    // Two loads into the same target must give the same entries as one, for example a single
    // "Null" for LoginList.
    EXPECT_EQ(Comparable(GetParam(), GetParam().run(2)), expected) << "a second load replaces the first";
    EXPECT_FALSE(session().wasError()) << session().lastError();
}

TEST_P(LookupLoaders, LeaveTheTargetEmptyWhenTheSelectFails)
{
    const std::string table = GetParam().table;
    // Renaming rather than dropping keeps the rows for the other cases, and the table is restored
    // before any check runs.
    exec("alter table " + table + " rename to " + table + "_AWAY");
    const Entries afterFailure = GetParam().run(2);
    exec("alter table " + table + "_AWAY rename to " + table);
    EXPECT_EQ(afterFailure, GetParam().afterFailure);
    // The failed statement is the one the loader sends when it succeeds.
    EXPECT_TRUE(session().wasError());
    EXPECT_EQ(session().lastErrorStatement(), GetParam().statement);
}

// Only LoginList is ordered, by LOGIN_REALNAME, so Alpha (id 2) comes before Zulu (id 1); it ends
// with "Null" even after failure, while ProductList has no Null entry and is empty after failure.
const LoaderCase loaderCases[] = {
    { "LoginMap", "LOGIN", RunOn<MapConvert>([](MapConvert& map) { LoadLoginMap(map); }, MapEntries),
        { "1=Zulu", "2=Alpha", "count=2" }, { "count=0" }, "select LOGIN_ID, LOGIN_REALNAME from LOGIN" },
    { "LoginList", "LOGIN", RunOn<mv::DropList>([](mv::DropList& list) { LoadLoginList(list); }, ListEntries),
        { "2=Alpha", "1=Zulu", "Null" }, { "Null" },
        "select LOGIN_ID, LOGIN_REALNAME from LOGIN order by LOGIN_REALNAME", true },
    { "ProductList", "PRODUCT",
        RunOn<mv::DropList>([](mv::DropList& list) { LoadProductList(list); }, ListEntries),
        { "1=Shop", "2=Office" }, {}, "select PRODUCT_ID, PRODUCT_NAME from PRODUCT" },
    { "SprintMap", "SPRINT", RunOn<MapConvert>([](MapConvert& map) { LoadSprintMap(map, 5); }, MapEntries),
        { "10=Sprint A", "12=Sprint B", "count=2" }, { "count=0" },
        "select SPRINT_ID, SPRINT_NAME from SPRINT where SPRINT_PRODUCT_ID = 5" },
    { "MilestoneMap", "MILESTONE",
        RunOn<MapConvert>([](MapConvert& map) { LoadMilestoneMap(map, 5); }, MapEntries),
        { "20=Beta", "count=1" }, { "count=0" },
        "select MILESTONE_ID, MILESTONE_NAME from MILESTONE where MILESTONE_PRODUCT_ID = 5" },
    { "ProductTags", "TAG",
        [](int times) {
            // This case does not go through RunOn because it also keeps what the last load
            // returned.
            TagDisplay display;
            bool loaded = false;
            for (int i = 0; i < times; ++i)
                loaded = LoadProductTags(display, 5);
            return TagEntries(display.Map(), loaded);
        },
        { "loaded", "3=Urgent paper 255,0,0 ink 255,255,255", "7=Docs", "9=Odd ink 255,0,7" }, { "failed" },
        "select TAG_ID, TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR from TAG "
        "where TAG_PRODUCT_ID = 5" },
};

// Each instantiated test is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Cases, LookupLoaders, ::testing::ValuesIn(loaderCases),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

TEST(WorkItemStateList, HoldsTheThreeStatesInWordsOnce)
{
    mv::DropList list;
    // The stale entry and the second init check that InitWorkItemStateList replaces the list's
    // content rather than adding to it.
    list.add(9, "stale");
    InitWorkItemStateList(list);
    InitWorkItemStateList(list);
    EXPECT_EQ(ListEntries(list), (Entries { "0=Not Started", "1=In Progress", "2=Done" }));
    // Selecting key 1 must read back as the value 1, so the keys are plain integers.
    list.setData(1);
    EXPECT_EQ(list.getData(), mv::Value(1));
}

} // namespace
