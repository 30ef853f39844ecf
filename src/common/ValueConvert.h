#pragma once

#include "framework/core/Value.h"

#include <QString>

#include <functional>

// Turns a stored value into the value a list cell or a drop list shows. Display
// only: nothing is ever scanned back. Formatting returns a Value rather than text
// so that "shows nothing" (Null) and "shows an empty text" stay apart.
class ValueConvert {
public:
    ValueConvert() = default;
    virtual ~ValueConvert() = default;
    ValueConvert(const ValueConvert&) = default;
    ValueConvert& operator=(const ValueConvert&) = default;

    virtual mv::Value Format(const mv::Value& value) const = 0;
};

// The converter in the form list columns and drop lists take. The function refers
// to the converter, which must outlive every control it is given to.
std::function<QString(const mv::Value&)> ToConverter(const ValueConvert& convert);
