/*
 * Finds the player framework at run time and shares one table of its functions. FindYole tries the
 * library by its bare name and then the copy under the Vora system directory, and keeps the first
 * complete one; Yole returns the same table but throws when there is none.
 */
#include "ui/yole/YoleFramework.h"

#include "core/HarbexException.h"
#include "core/ResourceUtility.h"

namespace vora::services::ui::yole {

namespace {

std::optional<YoleFramework> Load(const std::string& path)
{
    std::optional<platform::Bundle> bundle = platform::Bundle::OpenLibrary(path);
    if (!bundle)
        return std::nullopt;
    const YoleFramework framework(std::move(*bundle));
    if (framework.IsComplete())
        return framework;
    LogWarn("The player framework %s lacks functions, and is not used", path);
    return std::nullopt;
}

} // namespace

const YoleFramework* FindYole()
{
    // Never destroyed, because a host may terminate the library from an exit handler.
    static auto& s_framework = *new std::optional<YoleFramework>;
    // Only a success is kept: after a failed search the next call tries both places again.
    if (!s_framework)
        s_framework = Load(YOLE_LIBRARY_NAME);
    if (!s_framework) {
        const std::string serviceFolder = ToUTF8(vora::harbex::util::ResourceUtility::GetVoraSystemDirectory());
        s_framework = Load(serviceFolder + "player/" YOLE_LIBRARY_NAME);
    }
    return s_framework ? &*s_framework : nullptr;
}

const YoleFramework& Yole()
{
    const YoleFramework* framework = FindYole();
    HarbexException::Assert(framework, HarbexErrorCode_internalError, "The player framework is not installed");
    return *framework;
}

} // namespace vora::services::ui::yole
