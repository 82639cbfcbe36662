#pragma once

#include "base/KZRef.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace kzfoundation::data {

// One argument of a printf-style format. It knows its type, so a format that does not fit its arguments
// cannot read the wrong memory. It refers to the value it was made from and lives only for one call.
class FormatArgument {
public:
    // Something with run-time type information that is not counted, such as an exception.
    struct Typed {
        const void* address;
        const std::type_info* type;
    };
    using Value = std::variant<std::nullptr_t, int64_t, double, const char*, std::string_view, const char16_t*,
                               const IKZType*, Typed, const void*>;

    template <class T>
    FormatArgument(const T& value) : m_value(Classify(value))
    {
    }
    template <class T>
    FormatArgument(const base::KZRef<T>& object) : FormatArgument(object.Get())
    {
    }

    const Value& Get() const { return m_value; }

private:
    template <class T>
    static Value Classify(const T& value)
    {
        if constexpr (std::is_null_pointer_v<T>)
            return nullptr;
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<int64_t>(value);
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(value);
        else if constexpr (std::is_array_v<T>)
            return FromPointer(&value[0]);
        else if constexpr (std::is_pointer_v<T>)
            return value ? FromPointer(value) : nullptr;
        else if constexpr (std::is_polymorphic_v<T>)
            return FromPointer(&value);
        else
            return std::string_view(value);
    }

    template <class T>
    static Value FromPointer(T* pointer)
    {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<Plain, char> || std::is_same_v<Plain, char16_t>)
            return static_cast<const Plain*>(pointer);
        else if constexpr (std::is_convertible_v<T*, const IKZType*>)
            return static_cast<const IKZType*>(pointer);
        else if constexpr (requires { dynamic_cast<const void*>(pointer); })
            return Typed{pointer, &typeid(*pointer)};
        else
            return reinterpret_cast<const void*>(pointer);
    }

    Value m_value;
};

using FormatArguments = std::initializer_list<FormatArgument>;

} // namespace kzfoundation::data
