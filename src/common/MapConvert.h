#pragma once

#include "common/ValueConvert.h"

#include <cstddef>
#include <unordered_map>

// Hashes values consistently with Value's equality: numbers of every kind by
// their numeric value (Int 3 and Int64 3 are the same key), every Null alike.
struct ValueHash {
    std::size_t operator()(const mv::Value& value) const noexcept;
};

// An id-to-name converter: a key found in the map shows its value, any other
// key shows Null (an empty cell). Lists refill it on every load and then look
// every visible cell up in it, so lookups are hashed.
class MapConvert : public ValueConvert {
public:
    mv::Value Format(const mv::Value& key) const override;

    // A key added twice keeps its first value.
    void Add(const mv::Value& key, const mv::Value& value);
    void Clear() { m_map.clear(); }
    int GetCount() const { return static_cast<int>(m_map.size()); }
    void Reserve(int count) { m_map.reserve(static_cast<std::size_t>(count)); }

    // The value of a key, or nullptr when the map does not hold it.
    const mv::Value* Find(const mv::Value& key) const;

private:
    std::unordered_map<mv::Value, mv::Value, ValueHash> m_map;
};
