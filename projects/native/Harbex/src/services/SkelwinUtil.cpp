#include "services/SkelwinUtil.h"

#include <sys/stat.h>

namespace vora::services::skelwin {
namespace {

void LogFailure(const IKZException& exception)
{
    LogError("Can't find Skelwin library.(%@)", exception.GetMessage());
}

bool IsFolderAndNoLink(IKZString* path)
{
    struct stat status;
    return lstat(path->CString(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A folder that cannot be read counts as empty, so that the search goes on.
IKZList* ChildrenOf(IKZString* folder)
{
    try {
        return IKZFile::ListChildren(folder);
    } catch (const IKZException& exception) {
        LogFailure(exception);
        return nullptr;
    }
}

// An application keeps its executable in Contents/MacOS, and its frameworks somewhere in Contents.
IKZString* SearchApplication()
{
    IKZString* name = "Lumbrel.framework"_kz;
    IKZString* contents = IKZFile::DirName(IKZFile::DirName(IKZEnvironment::Get()->ExecutablePath()));
    IKZString* nearest = IKZFile::Join(contents, name);
    return IKZFile::Exists(nearest) ? nearest : SkelwinUtil::FindLibrary(contents, name);
}

template <class Function>
bool Resolve(const platform::Bundle& bundle, const char* name, Function*& function)
{
    function = bundle.Find<Function>(name);
    return function != nullptr;
}

} // namespace

std::string SkelwinUtil::GetSkelwinLibPath()
{
    static std::string s_path;
    try {
        if (s_path.empty())
            s_path = ToUTF8(SearchApplication());
    } catch (const IKZException& exception) {
        LogFailure(exception);
    }
    return s_path;
}

IKZString* SkelwinUtil::FindLibrary(IKZString* folder, IKZString* name)
{
    if (IKZFile::BaseName(folder)->Trim()->Equals(name))
        return folder;
    if (!IsFolderAndNoLink(folder))
        return nullptr;
    for (IKZString* child : Each<IKZString>(ChildrenOf(folder))) {
        if (IKZString* found = FindLibrary(IKZFile::Join(folder, child), name))
            return found;
    }
    return nullptr;
}

std::unique_ptr<SkelwinFramework> SkelwinUtil::LoadLibAndFunctions(const std::string& path)
{
    const std::optional<platform::Bundle> bundle = platform::Bundle::OpenFramework(path);
    if (!bundle)
        return nullptr;
    SkelwinFramework framework{*bundle};
    const bool isComplete = Resolve(*bundle, "TKZInitialize", framework.Initialize) &&
                            Resolve(*bundle, "TKZStartSession", framework.StartSession) &&
                            Resolve(*bundle, "TKZCloseSession", framework.CloseSession) &&
                            Resolve(*bundle, "TKZNewDataGroup", framework.NewDataGroup) &&
                            Resolve(*bundle, "TKZAddToGroup", framework.AddToGroup) &&
                            Resolve(*bundle, "TKZLogEvent", framework.LogEvent) &&
                            bundle->Find<void()>("TKZOptInGet") && bundle->Find<void()>("TKZOptInSet");
    return isComplete ? std::make_unique<SkelwinFramework>(framework) : nullptr;
}

} // namespace vora::services::skelwin
