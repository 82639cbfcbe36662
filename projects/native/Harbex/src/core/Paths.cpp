#include "core/Paths.h"

#include "platform/Url.h"

#include <cstring>

namespace vora {

bool IsValidFile(const std::string& path, bool requirePlayerContent)
{
    IKZString* file = IKZString::Create(path);
    return IKZFile::Exists(file) && (!requirePlayerContent || file->ToLowerCase()->EndsWith(".zbn"_kz));
}

std::string GetFullPath(const std::string& path)
{
    return ToUTF8(IKZFile::RealPath(IKZString::Create(path)));
}

std::string GetTempFolderPath()
{
    return ToUTF8(IKZFile::RealPath(IKZEnvironment::Get()->TempDirectory()));
}

IKZString* GetLogFolder()
{
    return IKZFile::Join(IKZEnvironment::Get()->HomeDirectory(), "Library/Logs/VORA"_kz);
}

size_t StringLength(const char* text)
{
    return text ? std::strlen(text) : 0;
}

std::string ReplaceChars(std::string_view text, char search, std::string_view replacement)
{
    std::string replaced;
    for (const char& character : text)
        replaced += character == search ? replacement : std::string_view(&character, 1);
    return replaced;
}

std::string ToFileName(std::string_view text)
{
    return ReplaceChars(text, '/', "_");
}

IKZString* ChangePathToURL(IKZString* path)
{
    const auto url = platform::FileUrlFromPath(ToUTF8(path));
    if (!url)
        return IKZString::Empty();
    IKZMutableString* text = IKZMutableString::Create(IKZString::Create(*url));
    if (text->ReplaceAll("file://localhost"_kz, "file://"_kz) == 0)
        LogWarn("ChangePathToURL (CFURLGetString) path does not contain file://localhost");
    return text->TakeString();
}

} // namespace vora
