/*
 * Turns a story or task state number into its word through StateText, with one shared
 * function-local converter instance.
 */
#include "common/ConvertWorkItemState.h"

#include "common/StateText.h"

mv::Value ConvertWorkItemState::Format(const mv::Value& state) const
{
    static constexpr StateWords words { "Not Started", "In Progress", "Done" };
    return StateText(state, words);
}

const ConvertWorkItemState& GetWorkItemStateConvert()
{
    static const ConvertWorkItemState convert;
    return convert;
}
