/*
 * Formats a story's tag-id text as tag names, looking each id up in the map this converter
 * inherits.
 */
#include "common/ConvertTagToText.h"

#include "common/TagIdList.h"
#include "framework/core/Translation.h"

#include <string>

mv::Value ConvertTagToText::Format(const mv::Value& tagIds) const
{
    if (tagIds.isNull())
        return tagIds;
    if (!tagIds.isText())
        return mv::tr_("[Invalid data]");
    std::string names;
    ForEachTagId(tagIds.text(), [&](int id) {
        // The separator depends on names being non-empty, so unknown ids at the front add nothing
        // at all.
        if (!names.empty())
            names += ", ";
        if (const mv::Value* name = Find(id))
            names += name->toString();
    });
    return names;
}
