#pragma once

#include "common/ValueConvert.h"

// The words of SPRINT_STATE: "Planning", "Started", "Closed", "Unset" for Null,
// and an empty text for any other number.
class ConvertSprintState : public ValueConvert {
public:
    mv::Value Format(const mv::Value& state) const override;
};

// The one instance every sprint state column and list refers to.
const ConvertSprintState& GetSprintStateConvert();
