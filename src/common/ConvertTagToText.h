#pragma once

#include "common/MapConvert.h"

// A story's tag-id text ("3,7") as the tag names joined by ", " ("Urgent, Docs"),
// for the clipboard copy of a story list. The map holds tag id -> TAG_NAME of one
// product. An id that is not in the map adds nothing but the separator before it.
// Null stays Null; a value that is not text gives "[Invalid data]".
class ConvertTagToText : public MapConvert {
public:
    mv::Value Format(const mv::Value& tagIds) const override;
};
