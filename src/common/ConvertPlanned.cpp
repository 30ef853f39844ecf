/*
 * Turns a planned flag into a translated word, through one shared function-local converter.
 */
#include "common/ConvertPlanned.h"

#include "framework/core/Translation.h"

mv::Value ConvertPlanned::Format(const mv::Value& planned) const
{
    return planned.toString() == "1" ? mv::tr_("Planned") : mv::tr_("Unplanned");
}

const ConvertPlanned& GetPlannedConvert()
{
    static const ConvertPlanned convert;
    return convert;
}
