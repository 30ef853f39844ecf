/*
 * Implements the hashed lookup behind MapConvert: ValueHash keeps hashes consistent with Value
 * equality, and Format and Find both read the one unordered map.
 */
#include "common/MapConvert.h"

#include <functional>
#include <string>

std::size_t ValueHash::operator()(const mv::Value& value) const noexcept
{
    if (value.isNull())
        return 0;
    // Numbers of different kinds compare equal by value, so they must hash alike.
    if (value.isNumber())
        return std::hash<double>()(value.toDouble());
    // Dates hash by their text form mixed with a fixed constant, so a date and a text of the same
    // characters get different hashes.
    if (value.kind() == mv::ValueKind::Date)
        return std::hash<std::string>()(value.toString()) ^ 0x5bd1e995U;
    return std::hash<std::string>()(value.text());
}

mv::Value MapConvert::Format(const mv::Value& key) const
{
    const mv::Value* found = Find(key);
    return found ? *found : mv::Value();
}

void MapConvert::Add(const mv::Value& key, const mv::Value& value)
{
    m_map.emplace(key, value);
}

const mv::Value* MapConvert::Find(const mv::Value& key) const
{
    const auto found = m_map.find(key);
    return found == m_map.end() ? nullptr : &found->second;
}
