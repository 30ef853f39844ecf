/*
 * Splits a tag-id text by moving from each comma to the next. For "3,,7" it visits "3", skips the
 * empty middle part and reads "7"; TagIdList collects the visited ids in order.
 */
#include "common/TagIdList.h"

#include "framework/core/Value.h"

#include <string>

void ForEachTagId(std::string_view tagIds, const std::function<void(int id)>& visit)
{
    std::size_t start = 0;
    // The <= lets an empty text or a trailing comma run one last pass that finds an empty part and
    // stops.
    while (start <= tagIds.size()) {
        std::size_t end = tagIds.find(',', start);
        if (end == std::string_view::npos)
            end = tagIds.size();
        if (end > start)
            visit(mv::leadingInteger(std::string(tagIds.substr(start, end - start))));
        start = end + 1;
    }
}

std::vector<int> TagIdList(std::string_view tagIds)
{
    std::vector<int> ids;
    ForEachTagId(tagIds, [&ids](int id) { ids.push_back(id); });
    return ids;
}
