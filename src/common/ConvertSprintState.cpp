/*
 * Turns a sprint state number into its word through StateText, with one shared function-local
 * converter instance.
 */
#include "common/ConvertSprintState.h"

#include "common/StateText.h"

mv::Value ConvertSprintState::Format(const mv::Value& state) const
{
    static constexpr StateWords words { "Planning", "Started", "Closed" };
    return StateText(state, words);
}

const ConvertSprintState& GetSprintStateConvert()
{
    static const ConvertSprintState convert;
    return convert;
}
