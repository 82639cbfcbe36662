#pragma once

#include "core/Foundation.h"

#include <memory>
#include <string_view>

namespace vora {

inline const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace vora

namespace vora::harbex::util {

class ResourceUtility {
public:
    // The bytes, followed by a zero.
    static std::unique_ptr<char[]> CopyData(IKZData* data);

    // A text for a C record, whose owner frees it with delete[]. Null gives the empty text.
    static char* GetUTF8StringCopy(IKZString* text);
    static char* GetUTF8StringCopy(std::string_view text);

    // The service folder of all users, which ends with a slash, and this user's, which does not.
    static IKZString* GetVoraSystemDirectory();
    static IKZString* GetVoraUserDirectory();

    // Whether a main file is a page, which the HTML engine draws; anything else is content for the player.
    static bool IsPageFile(IKZString* path);
};

} // namespace vora::harbex::util
