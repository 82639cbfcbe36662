#include "host/IGetSystemPathStrategy.h"

#include "system/Folders.h"

namespace vora::utility {

namespace {

IKZString* InHome(IKZString* path)
{
    return IKZFile::Join(KZNullPtr::CheckNotNull(IKZEnvironment::Get()->GetEnv("HOME"_kz, nullptr)), path);
}

class GetSystemPathStrategy final : public IGetSystemPathStrategy {
public:
    IKZString* GetSystemPath(unsigned id) override
    {
        switch (id) {
        case kCommonFilesPath:
        case kCommonDataPath:
            return IKZString::Create(kzfoundation::system::LibraryFolder() + "/Application Support");
        case kMyDocumentsPath:
            return InHome("Documents"_kz);
        case kUserDataPath:
            return InHome("Library/Application Support"_kz);
        default:
            KZIllegalArgument::Throw("SystemPathID '%s' is not known", std::to_string(id));
        }
    }
};

} // namespace

IGetSystemPathStrategy* IGetSystemPathStrategy::GetStrategy()
{
    return MakeAutoReleased<GetSystemPathStrategy>();
}

} // namespace vora::utility
