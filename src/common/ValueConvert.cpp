/*
 * Wraps a converter's Format into a function that returns text.
 */
#include "common/ValueConvert.h"

std::function<QString(const mv::Value&)> ToConverter(const ValueConvert& convert)
{
    return [&convert](const mv::Value& value) { return convert.Format(value).toQString(); };
}
