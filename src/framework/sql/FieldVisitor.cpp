/*
 * Reads and writes a record field through an untyped pointer, with m_kind, set by the matching
 * constructor, choosing the cast. get copies the field into a Value. set converts the incoming
 * Value with the to-method for the field's kind.
 */
#include "framework/sql/FieldVisitor.h"

namespace mv {

Value FieldRef::get() const
{
    switch (m_kind) {
    case ValueKind::Int:
        return Value(*static_cast<std::int32_t*>(m_ptr));
    case ValueKind::Int64:
        return Value(*static_cast<std::int64_t*>(m_ptr));
    case ValueKind::Double:
        return Value(*static_cast<double*>(m_ptr));
    case ValueKind::String:
        return Value(*static_cast<std::string*>(m_ptr));
    case ValueKind::Date:
        return Value(*static_cast<Date*>(m_ptr));
    // The constructors set only the five kinds above; for any other kind an empty Value is
    // returned.
    default:
        return {};
    }
}

void FieldRef::set(const Value& v) const
{
    switch (m_kind) {
    case ValueKind::Int:
        *static_cast<std::int32_t*>(m_ptr) = v.toInt();
        break;
    case ValueKind::Int64:
        *static_cast<std::int64_t*>(m_ptr) = v.toInt64();
        break;
    case ValueKind::Double:
        *static_cast<double*>(m_ptr) = v.toDouble();
        break;
    case ValueKind::String:
        *static_cast<std::string*>(m_ptr) = v.toString();
        break;
    case ValueKind::Date:
        *static_cast<Date*>(m_ptr) = v.toDate();
        break;
    default:
        break;
    }
}

} // namespace mv
