#pragma once

#include <cstring>
#include <functional>
#include <string_view>

namespace mv {

// The name of a table or column, as it is written into statements (unquoted).
// Ids also key the columns of lists. They wrap a string with static lifetime.
class SqlId {
public:
    constexpr SqlId() = default;
    constexpr explicit SqlId(const char* name)
        : m_name(name)
    {
    }

    const char* name() const { return m_name ? m_name : ""; }
    std::string_view view() const { return m_name ? std::string_view(m_name) : std::string_view(); }
    bool isNull() const { return m_name == nullptr || *m_name == 0; }

    friend bool operator==(const SqlId& a, const SqlId& b)
    {
        return a.m_name == b.m_name || a.view() == b.view();
    }

private:
    const char* m_name = nullptr;
};

} // namespace mv

template <> struct std::hash<mv::SqlId> {
    std::size_t operator()(const mv::SqlId& id) const noexcept
    {
        return std::hash<std::string_view>()(id.view());
    }
};
