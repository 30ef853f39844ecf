#pragma once

#include "framework/core/Value.h"

#include <array>

// The untranslated words of the states 0, 1 and 2.
using StateWords = std::array<const char*, 3>;

// The translated word of a state, read as an integer (Null and the empty text
// read as Null and give "Unset"); any other number gives an empty text, which
// is not translated.
mv::Value StateText(const mv::Value& state, const StateWords& words);
