#pragma once

#include <QString>

namespace mv {

// A double as lists show and copy it: at most six digits after the decimal
// separator, trailing zeros and a bare separator dropped, the current language's
// decimal separator, no grouping (12.5, 10, 0.333333). A Null double gives "".
QString listNumberText(double value);

} // namespace mv
