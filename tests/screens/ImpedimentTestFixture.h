#pragma once

// The story editor's database (two products, a developer "ann" and a non-developer
// "bob") with ways to put impediments in and read them back, and a way to act inside
// the impediment editors a list opens, for tests of the impediment screens.

#include "InChildEditor.h"
#include "StoryEditTestFixture.h"

#include "impediments/ImpedimentBrowse.h"
#include "impediments/ImpedimentEdit.h"

#include <string>

namespace impedimenttest {

using storyedittest::choose;
using storyedittest::retype;
using storyedittest::RunSteps;

using InImpedimentEditor = InChildEditor<ImpedimentEdit>;

class ImpedimentTest : public storyedittest::StoryEditTest {
protected:
    // An impediment of the product by SQL; further columns and their values may follow.
    int addImpediment(const std::string& name, double importance, int product = 1,
        const std::string& columns = "", const std::string& values = "")
    {
        exec("insert into IMPEDIMENT (IMPEDIMENT_PRODUCT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE"
            + (columns.empty() ? "" : ", " + columns) + ") values (" + std::to_string(product) + ", '" + name
            + "', " + std::to_string(importance) + (values.empty() ? "" : ", " + values) + ")");
        return std::stoi(scalar("select max(IMPEDIMENT_ID) from IMPEDIMENT"));
    }
    // A column of the impediment as text, 'NULL' for NULL.
    std::string impediment(int id, const std::string& column) const
    {
        return scalar("select coalesce(" + column
            + "::text, 'NULL') from IMPEDIMENT where IMPEDIMENT_ID = " + std::to_string(id));
    }
    int impediments() const { return count("select * from IMPEDIMENT"); }
    // "id:importance" of every impediment, by id.
    std::string storedImportances() const
    {
        return scalar("select string_agg(IMPEDIMENT_ID || ':' || IMPEDIMENT_IMPORTANCE, ' ' order by "
                      "IMPEDIMENT_ID) from IMPEDIMENT");
    }
};

} // namespace impedimenttest
