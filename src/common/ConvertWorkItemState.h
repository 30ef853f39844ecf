#pragma once

#include "common/ValueConvert.h"

// The words of STORY_STATE and TASK_STATE: "Not Started", "In Progress", "Done",
// "Unset" for Null, and an empty text for any other number.
class ConvertWorkItemState : public ValueConvert {
public:
    mv::Value Format(const mv::Value& state) const override;
};

// The one instance every state column and state list refers to.
const ConvertWorkItemState& GetWorkItemStateConvert();
