#pragma once

#include "core/Foundation.h"

namespace vora::harbex::util {

class UidUtility {
public:
    // A new random UUID in its usual text form, in lower case.
    static KZRef<IKZString> GetUniqueString();
};

} // namespace vora::harbex::util
