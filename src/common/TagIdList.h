#pragma once

#include <functional>
#include <string_view>
#include <vector>

// A tag-id text ("3,7") is cut at ',' with empty parts dropped ("3,,7" has two);
// each part reads as a decimal integer (leading blanks skipped, reading stops at
// the first non-digit, no digits give 0).
void ForEachTagId(std::string_view tagIds, const std::function<void(int id)>& visit);
std::vector<int> TagIdList(std::string_view tagIds);
