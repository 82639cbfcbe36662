#include "system/Process.h"

#include "system/Posix.h"

#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kzfoundation::system {

using namespace data;
using namespace posix;

namespace {

constexpr int kFirstPrivateDescriptor = 3;

// Between fork and exec another thread may have died holding any lock, so the next three functions
// neither allocate nor throw.

// For kernels without close_range.
void CloseListedDescriptors()
{
    const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    alignas(dirent64) char entries[4096];
    for (ssize_t size; (size = getdents64(folder, entries, sizeof entries)) > 0;) {
        for (ssize_t next = 0; next < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + next);
            const std::string_view name = entry->d_name;
            int descriptor = 0;
            std::from_chars(name.begin(), name.end(), descriptor);
            if (descriptor >= kFirstPrivateDescriptor && descriptor != folder)
                close(descriptor);
            next += entry->d_reclen;
        }
    }
}

void LeaveToGrandchild()
{
    if (const pid_t grandchild = _Fork())
        _exit(grandchild == -1 ? Process::kCannotStart : 0);
}

[[noreturn]] void BecomeProgram(char* const* argv, bool detach)
{
    if (detach)
        LeaveToGrandchild();
    if (close_range(kFirstPrivateDescriptor, ~0U, 0) != 0)
        CloseListedDescriptors();
    execv(argv[0], argv);
    _exit(Process::kCannotStart);
}

int WaitFor(pid_t child)
{
    int status = 0;
    // A host that reaps its children itself leaves no status, and an end that is not known is no success.
    if (Uninterrupted([&] { return waitpid(child, &status, 0); }) == -1)
        return Process::kNotCollected;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : status;
}

} // namespace

int Process::Execute(const IKZString* path, const IKZList* arguments, bool detach)
{
    std::vector<std::string> words{PathOf(path)};
    for (const IKZString* argument : Each<IKZString>(base::KZNullPtr::CheckNotNull(arguments)))
        words.push_back(ToUTF8(argument));
    if (!S_ISREG(Stat(words.front()).st_mode))
        KZSysError::Throw(EACCES, "Invalid executable: %s", words.front());

    std::vector<char*> argv(words.size() + 1);
    for (size_t i = 0; i < words.size(); ++i)
        argv[i] = words[i].data();

    // Unlike fork, this runs none of the handlers that the host's other libraries have registered.
    const pid_t child = Check(_Fork(), "fork() failed");
    if (child == 0)
        BecomeProgram(argv.data(), detach);
    return WaitFor(child);
}

} // namespace kzfoundation::system
