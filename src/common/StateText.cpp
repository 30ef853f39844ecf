/*
 * Uses the state's integer as an index into the three words: 1 gives the second word translated,
 * while -1 or 3 fall through to the empty text.
 */
#include "common/StateText.h"

#include "framework/core/Translation.h"

#include <string>

mv::Value StateText(const mv::Value& state, const StateWords& words)
{
    const std::int64_t number = state.toInt64();
    if (number == mv::NullInt64)
        return mv::tr_("Unset");
    if (number >= 0 && number < static_cast<std::int64_t>(words.size()))
        return mv::tr_(words[static_cast<std::size_t>(number)]);
    return std::string();
}
