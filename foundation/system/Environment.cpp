#include "system/IKZEnvironment.h"

#include "io/IKZChannel.h"
#include "io/IKZFile.h"
#include "system/Account.h"
#include "system/Folders.h"
#include "system/Posix.h"
#include "thread/KZSynchronized.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kzfoundation::system {

using namespace base;
using namespace data;
using namespace posix;
using io::IKZFile;
using thread::KZSynchronized;

namespace {

void Redirect(const IKZString* path, const IKZString* mode, FILE* stream, const char* streamName)
{
    const std::string name = PathOf(path);
    if (!std::freopen(name.c_str(), KZNullPtr::CheckNotNull(mode)->CString(), stream))
        KZSysError::Throw(errno, "freopen('%s', '%@', %s) failed", name, mode, streamName);
}

KZRef<IKZList> ReadArguments()
{
    // The file holds every argument with its terminator, and does not tell its size.
    const KZRef file = io::IKZFileChannel::OpenRef("/proc/self/cmdline"_kz, io::IKZFileChannel::kRead);
    std::string text;
    char block[4096];
    while (const size_t count = file->Read(block, sizeof block))
        text.append(block, count);

    IKZMutableList* arguments = IKZMutableList::Create();
    for (size_t start = 0; start < text.size();) {
        const std::string_view argument = &text[start];
        arguments->Add(IKZString::Create(argument));
        start += argument.size() + 1;
    }
    return IKZList::CreateRef(arguments);
}

} // namespace

// Its monitor keeps the library's threads from reading a variable while another one changes it.
class OSXEnv final : public IKZEnvironment {
public:
    int GetPid() const override { return getpid(); }
    void RedirectStdin(const IKZString* path, const IKZString* mode) override { Redirect(path, mode, stdin, "stdin"); }
    void RedirectStdout(const IKZString* path, const IKZString* mode) override
    {
        Redirect(path, mode, stdout, "stdout");
    }
    void RedirectStderr(const IKZString* path, const IKZString* mode) override
    {
        Redirect(path, mode, stderr, "stderr");
    }

    IKZList* Arguments() override
    {
        const KZSynchronized lock(this);
        if (!m_arguments)
            m_arguments = ReadArguments();
        return m_arguments;
    }

    IKZString* ExecutablePath() const override
    {
        char path[PATH_MAX];
        return IKZString::Create(path, Check(readlink("/proc/self/exe", path, sizeof path), "readlink() failed"));
    }

    IKZString* GetEnv(const IKZString* name, IKZString* fallback) const override
    {
        const KZSynchronized lock(this);
        const char* value = std::getenv(KZNullPtr::CheckNotNull(name)->CString());
        return value ? IKZString::Create(value) : fallback;
    }

    void SetEnv(const IKZString* name, const IKZString* value) override
    {
        const char* variable = KZNullPtr::CheckNotNull(name)->CString();
        const KZSynchronized lock(this);
        if (value)
            Check(setenv(variable, value->CString(), 1), "setenv('%@', '%@') failed", name, value);
        else
            unsetenv(variable);
    }

    IKZMutableMap* Variables() const override
    {
        const KZSynchronized lock(this);
        IKZMutableMap* variables = IKZMutableMap::Create();
        for (char** next = environ; next && *next; ++next) {
            const std::string_view entry = *next;
            if (const size_t sign = entry.find('='); sign != entry.npos)
                variables->Add(IKZString::Create(entry.substr(0, sign)), IKZString::Create(entry.substr(sign + 1)));
        }
        return variables;
    }

    IKZString* CurrentDirectory() const override { return IKZString::Create(GetCwd()); }

    void ChangeDirectory(const IKZString* path) override
    {
        const std::string name = PathOf(path);
        Check(chdir(name.c_str()), "chdir('%s') failed", name);
    }

    IKZString* TempDirectory() const override { return GetEnv("TMPDIR"_kz, "/tmp"_kz); }
    IKZString* NullDevice() const override { return "/dev/null"_kz; }

    IKZString* UserName() const override
    {
        const std::string name = CurrentAccount().name;
        return IKZString::Create(name.empty() ? getlogin() : name.c_str());
    }

    IKZString* HomeDirectory() const override { return IKZString::Create(HomeFolder()); }

    IKZString* ApplicationSupportDirectory(IKZString* subPath) const override
    {
        IKZString* folder = IKZFile::Join(HomeDirectory(), "Library/Application Support"_kz);
        return subPath ? IKZFile::Join(folder, subPath) : folder;
    }

private:
    KZRef<IKZList> m_arguments;
};

IKZEnvironment* IKZEnvironment::Get()
{
    return SharedInstance<OSXEnv>();
}

IKZString* PlatformName()
{
    return "macosx"_kz;
}

} // namespace kzfoundation::system
