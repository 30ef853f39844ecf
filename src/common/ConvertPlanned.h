#pragma once

#include "common/ValueConvert.h"

// STORY_PLANNED as a word: "Planned" when the value's text is "1" (so the text
// "1" and the number 1 alike), "Unplanned" for anything else, Null included.
class ConvertPlanned : public ValueConvert {
public:
    mv::Value Format(const mv::Value& planned) const override;
};

// The one instance the story lists' "Planned" columns refer to.
const ConvertPlanned& GetPlannedConvert();
