#pragma once

#include "framework/ui/EditDouble.h"
#include "framework/ui/WithDropChoice.h"

namespace mv {

// A decimal number field with suggested values; any number within the range may
// still be typed.
using EditDoubleChoices = WithDropChoice<EditDouble>;

} // namespace mv
