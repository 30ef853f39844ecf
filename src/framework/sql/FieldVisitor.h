#pragma once

#include "framework/core/Value.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mv {

// A typed reference to one field of a record, through which a visitor reads
// or sets it. Setting converts the value to the field's type (Null to its Null).
class FieldRef {
public:
    explicit FieldRef(std::int32_t& f)
        : m_kind(ValueKind::Int)
        , m_ptr(&f)
    {
    }
    explicit FieldRef(std::int64_t& f)
        : m_kind(ValueKind::Int64)
        , m_ptr(&f)
    {
    }
    explicit FieldRef(double& f)
        : m_kind(ValueKind::Double)
        , m_ptr(&f)
    {
    }
    explicit FieldRef(std::string& f)
        : m_kind(ValueKind::String)
        , m_ptr(&f)
    {
    }
    explicit FieldRef(Date& f)
        : m_kind(ValueKind::Date)
        , m_ptr(&f)
    {
    }

    ValueKind kind() const { return m_kind; }
    Value get() const;
    void set(const Value& v) const;

private:
    ValueKind m_kind;
    void* m_ptr;
};

// Visits a record: first the table name, then every column in order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void table(const char* /*name*/) { }
    virtual void field(const char* name, const FieldRef& ref) = 0;
};

// A record handed to the SQL layer as a field list (select list, fetch target, insert).
using Fields = std::function<void(FieldVisitor&)>;

template <typename Record> Fields AsFields(Record& record)
{
    return [&record](FieldVisitor& visitor) { record.VisitFields(visitor); };
}

} // namespace mv
