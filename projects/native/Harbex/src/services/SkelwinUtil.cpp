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

// The executable of an application bundle lies in Contents/MacOS, and its frameworks somewhere in Contents. Any other
// executable may lie in a system folder such as /usr/bin, whose parent is no part of the host.
IKZString* SearchFolderOf(IKZString* executable)
{
    IKZString* folder = IKZFile::DirName(executable);
    IKZString* contents = IKZFile::DirName(folder);
    const bool isBundle =
        IKZFile::BaseName(folder)->Equals("MacOS"_kz) && IKZFile::BaseName(contents)->Equals("Contents"_kz);
    return isBundle ? contents : folder;
}

// Depth first, opening at most SkelwinUtil::kMostFolders folders.
class LibrarySearch {
public:
    explicit LibrarySearch(IKZString* name) : m_name(name) {}

    IKZString* Find(IKZString* folder)
    {
        if (IKZFile::BaseName(folder)->Trim()->Equals(m_name))
            return folder;
        if (!IsFolderAndNoLink(folder))
            return nullptr;
        if (++m_folders > SkelwinUtil::kMostFolders) {
            KZOutOfRange::Throw("Gave up looking for %@ after %d folders, at %@", m_name, SkelwinUtil::kMostFolders,
                                folder);
        }
        for (IKZString* child : Each<IKZString>(IKZFile::ListChildren(folder))) {
            if (IKZString* found = Find(IKZFile::Join(folder, child)))
                return found;
        }
        return nullptr;
    }

private:
    IKZString* m_name;
    int m_folders = 0;
};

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
            s_path = FindFramework(IKZEnvironment::Get()->ExecutablePath());
    } catch (const IKZException& exception) {
        LogFailure(exception);
    }
    return s_path;
}

std::string SkelwinUtil::FindFramework(IKZString* executable)
{
    IKZString* name = "Lumbrel.framework"_kz;
    try {
        IKZString* folder = SearchFolderOf(executable);
        IKZString* nearest = IKZFile::Join(folder, name);
        return ToUTF8(IKZFile::Exists(nearest) ? nearest : FindLibrary(folder, name));
    } catch (const IKZException& exception) {
        LogFailure(exception);
        return {};
    }
}

IKZString* SkelwinUtil::FindLibrary(IKZString* folder, IKZString* name)
{
    return LibrarySearch(name).Find(folder);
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
