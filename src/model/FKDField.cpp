#include "FKDField.h"

#include <type_traits>

FKDField::FKDField(const Value& value) {
    switch (value.type()) {
    case Value::Type::Bool:
        _v = value.boolValue();
        break;
    case Value::Type::Integer:
        _v = value.intValue();
        break;
    case Value::Type::Real:
        _v = value.doubleValue();
        break;
    case Value::Type::Date:
        _v = *value.date();
        break;
    case Value::Type::String:
        _v = std::make_unique<std::string>(*value.string());
        break;
    case Value::Type::Data:
        _v = std::make_unique<Value::Data>(*value.data());
        break;
    default:
        break;
    }
}

namespace {
// Texts and data are held through a pointer.
template <class T> constexpr bool kHeld = requires(const T& v) {
    *v;
};
} // namespace

Value FKDField::value() const {
    return std::visit(
        [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (kHeld<T>)
                return *v;
            else
                return v;
        },
        _v);
}

bool FKDField::operator==(const FKDField& other) const {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            auto o = std::get_if<T>(&other._v);
            if constexpr (kHeld<T>)
                return o && **o == *v;
            else
                return o && *o == v;
        },
        _v);
}
