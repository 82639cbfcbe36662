#include "core/ResourceUtility.h"

#include "system/Folders.h"

namespace vora::harbex::util {

std::unique_ptr<char[]> ResourceUtility::CopyData(IKZData* data)
{
    return std::unique_ptr<char[]>(GetUTF8StringCopy(KZNullPtr::CheckNotNull(data)->View()));
}

char* ResourceUtility::GetUTF8StringCopy(IKZString* text)
{
    return GetUTF8StringCopy(ToUTF8(text));
}

char* ResourceUtility::GetUTF8StringCopy(std::string_view text)
{
    char* copy = new char[text.size() + 1];
    copy[text.copy(copy, text.size())] = '\0';
    return copy;
}

IKZString* ResourceUtility::GetVoraSystemDirectory()
{
    return IKZString::Create(kzfoundation::system::LibraryFolder() + "/Application Support/Orvel/QEXServiceManager4/");
}

IKZString* ResourceUtility::GetVoraUserDirectory()
{
    return IKZEnvironment::Get()->ApplicationSupportDirectory("Orvel/QEXServiceManager4"_kz);
}

bool ResourceUtility::IsPageFile(IKZString* path)
{
    IKZString* name = path->ToLowerCase();
    return name->EndsWith(".html"_kz) || name->EndsWith(".htm"_kz);
}

} // namespace vora::harbex::util
