#pragma once

#include "core/Foundation.h"

namespace vora::commands {

class DataConverter {
public:
    static constexpr const char* BOM_UTF8 = "\xEF\xBB\xBF";
    static constexpr const char* BOM_UTF16BE = "\xFE\xFF";
    static constexpr const char* BOM_UTF16LE = "\xFF\xFE";

    static bool HasByteOrderMarker(const char* bytes, size_t length, const char* marker);

    // A byte-order mark chooses the encoding, and stays in the text as U+FEFF.
    static IKZString* ConvertToString(IKZData* data, IKZEncoding* defaultEncoding);
};

} // namespace vora::commands
