/*
 * Runs the system layer against the real machine: folders, environment, standard streams, child
 * processes and the bounded C string functions. Scripts go through Shell to Process::Execute, and
 * the number that comes back is what the tests judge. Environment variables, the current directory
 * and the close_range switch are shared by the whole process, so a test that changes them must
 * leave them fit for the next one.
 */
#include "FoundationTest.h"

#include "HarbexSafeString.h"
#include "support/IgnoredChildren.h"
#include "support/TestRoot.h"
#include "support/Wait.h"
#include "system/Folders.h"
#include "system/IKZEnvironment.h"
#include "system/Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// While this is false the wrapper reports failure, as on a system without the call. The descriptor
// test tries false first and true last, which leaves the real call in use afterwards.
bool s_hasCloseRange = true;

} // namespace

// The linker's --wrap=close_range sends the program's calls to the second of these and names the real one the first.
extern "C" int __real_close_range(unsigned first, unsigned last, int flags); // NOLINT(bugprone-reserved-identifier)

extern "C" int __wrap_close_range(unsigned first, unsigned last, int flags) // NOLINT(bugprone-reserved-identifier)
{
    return s_hasCloseRange ? __real_close_range(first, last, flags) : -1;
}

namespace kzfoundation::tests {
namespace {

using SystemTest = FoundationTest;

// Gives the exit status of the script, or 0 once a detached script has been started.
int Shell(const std::string& script, bool detach = false)
{
    return Process::Execute("/bin/sh"_kz, IKZList::Create({"-c"_kz, IKZString::Create(script)}), detach);
}

TEST_F(SystemTest, TheRootVariableMovesBothFolders)
{
    IKZEnvironment* environment = IKZEnvironment::Get();
    {
        const test::TestRoot root;
        EXPECT_EQ(LibraryFolder(), root.Path() / "Library");
        EXPECT_EQ(Text(environment->ApplicationSupportDirectory("x"_kz)),
                  root.Home() / "Library/Application Support/x");
    }
    const test::ScopedVariable unset("HARBEX_ROOT", std::nullopt);
    EXPECT_EQ(LibraryFolder(), "/Library");
    EXPECT_EQ(Text(environment->HomeDirectory()), getpwuid(getuid())->pw_dir);
    EXPECT_EQ(Text(environment->UserName()), getpwuid(getuid())->pw_name);
}

TEST_F(SystemTest, TheEnvironmentDescribesThisProcess)
{
    IKZEnvironment* environment = IKZEnvironment::Get();
    const test::ScopedVariable restore("TMPDIR", std::nullopt);
    // Only the first "=" of an entry separates name and value, so the value may hold another.
    environment->SetEnv("TMPDIR"_kz, "a=b"_kz);
    EXPECT_EQ(Text(environment->Variables()->Get("TMPDIR"_kz)), "a=b");
    // Null removes the variable, and the temporary folder falls back to /tmp.
    environment->SetEnv("TMPDIR"_kz, nullptr);
    EXPECT_EQ(Text(environment->TempDirectory()), "/tmp");
    EXPECT_THROWS(environment->SetEnv("a=b"_kz, "c"_kz), KZSysError, StartsWith("setenv('a=b', 'c') failed"));

    EXPECT_THAT(Text(environment->ExecutablePath()), EndsWith("/foundation_tests"));
    EXPECT_THAT(Text(environment->Arguments()->Get(0)), EndsWith("foundation_tests"));
    IKZString* before = environment->CurrentDirectory();
    environment->ChangeDirectory(PathOf(""));
    EXPECT_EQ(Text(environment->CurrentDirectory()), m_folder.Path());
    // Relative paths in later tests depend on the current directory.
    environment->ChangeDirectory(before);
}

TEST_F(SystemTest, StandardStreamsGoWhereTheyAreRedirected)
{
    // Runs in the child process that EXPECT_EXIT makes, so the streams of the test program itself
    // stay as they are.
    const auto writeAndEnd = [&] {
        IKZEnvironment::Get()->RedirectStdout(PathOf("out"), "w"_kz);
        IKZEnvironment::Get()->RedirectStderr(PathOf("err"), "w"_kz);
        std::fputs("one", stdout);
        std::fputs("two", stderr);
        // _exit does not flush stdio, so the texts would be lost without fflush. Its result
        // becomes the exit code, which is 0 only if the flush worked.
        _exit(std::fflush(nullptr));
    };
    EXPECT_EXIT(writeAndEnd(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadFile(m_folder / "out"), "one");
    EXPECT_EQ(test::ReadFile(m_folder / "err"), "two");
}

TEST_F(SystemTest, AChildsEndBecomesItsResult)
{
    EXPECT_EQ(Shell("exit 3"), 3);
    // Death by a signal counts as 128 plus its number, here 128 + 9.
    EXPECT_EQ(Shell("kill -9 $$"), 137);
    test::WriteFile(m_folder / "text", "");
    // A plain file gets past the checks made before the start, so its failure to run comes back as
    // a result, whereas a directory or a missing path throws.
    EXPECT_EQ(Process::Execute(PathOf("text"), IKZList::EmptyList()), 71);
    EXPECT_THROWS(Process::Execute("/bin"_kz, IKZList::EmptyList()), KZAccessDenied,
                  StartsWith("Invalid executable: /bin"));
    EXPECT_THROWS(Process::Execute(PathOf("none"), IKZList::EmptyList()), KZFileNotFound, StartsWith("stat('"));
}

TEST_F(SystemTest, AnEndThatCannotBeCollectedIsNoSuccess)
{
    const test::IgnoredChildren ignored;
    // The status is lost while children are ignored, and -1 stands for that. The next line shows
    // that even an exit with 0 is then not reported as success.
    EXPECT_EQ(Shell("exit 3"), -1);
    EXPECT_EQ(Shell("exit 0", true), -1);
}

TEST_F(SystemTest, AChildInheritsNoDescriptorAndCanBeLeftRunning)
{
    // F_DUPFD makes a duplicate, numbered 100 or higher, without the close-on-exec flag. A child
    // would inherit it unless the code that starts the child closes it.
    const KZRef inheritable = IKZFileChannel::CreateRef(fcntl(STDERR_FILENO, F_DUPFD, 100), false);
    for (const bool hasCloseRange : {false, true}) {
        s_hasCloseRange = hasCloseRange;
        // test gives 1 when the path does not exist, that is, when the shell did not inherit the
        // descriptor.
        EXPECT_EQ(Shell("test -e /proc/self/fd/" + std::to_string(inheritable->Handle())), 1) << hasCloseRange;
    }

    const std::string folder = m_folder.Path();
    ASSERT_EQ(mkfifo((m_folder / "gate").c_str(), 0600), 0);
    // Opening the fifo blocks cat until somebody writes to it. Execute must therefore return while
    // the script still runs, and the later exit 5 cannot show in its result.
    EXPECT_EQ(Shell("cd " + folder + "; cat gate >done; exit 5", true), 0);
    test::WriteFile(m_folder / "gate", "open");
    EXPECT_TRUE(test::WaitUntil([&] { return test::ReadFile(m_folder / "done") == "open"; }));
}

TEST_F(SystemTest, StartingAChildRunsNoneOfTheHostsForkHandlers)
{
    // A fork handler cannot be taken back and stays registered after this test, so the flag it
    // writes to has to be static.
    static bool s_wasRun;
    s_wasRun = false;
    pthread_atfork([] { s_wasRun = true; }, nullptr, nullptr);
    EXPECT_EQ(Shell("true"), 0);
    EXPECT_FALSE(s_wasRun);
}

// The rows give 0 for success, -1 for arguments that are refused and -2 for a result that does not
// fit. Copying "wxyz" needs five bytes, so "wxy" remains, while memcpy_safe copies nothing in that
// case. The printf kinds return a length instead of 0: with a count of 2, "123456" is cut to "12"
// and still gives 6. In base 36, 71 is 1 * 36 + 35, hence "1z".
TEST_F(SystemTest, BoundedFunctionsStayInsideTheirDestination)
{
    // Each gets the first four bytes of a buffer that holds "ab".
    const std::tuple<int (*)(char*), int, const char*> cases[] = {
        {[](char* d) { return strcpy_safe(d, 4, "xyz"); }, 0, "xyz"},
        {[](char* d) { return strcpy_safe(d, 4, "wxyz"); }, -2, "wxy"},
        {[](char* d) { return strcpy_safe(d, 4, nullptr); }, -1, ""},
        {[](char*) { return strcpy_safe(nullptr, 0, "x"); }, -1, "ab"},
        {[](char* d) { return strncpy_safe(d, 4, "vwxyz", 2); }, 0, "vw"},
        {[](char* d) { return strcat_safe(d, 4, "cd"); }, -2, "abc"},
        {[](char* d) { return strncat_safe(d, 4, "cd", 1); }, 0, "abc"},
        {[](char* d) { return strcat_safe(d, 2, "c"); }, -1, ""},
        {[](char* d) { return memcpy_safe(d, 4, "vwxyz", 5); }, -2, "ab"},
        {[](char* d) { return memmove_safe(d + 1, 3, d, 3); }, 0, "aab"},
        {[](char* d) { return memset_safe(d, 4, 'x', 1); }, 0, "xb"},
        {[](char* d) { return _itoa_safe(-42, d, 4, 10); }, 0, "-42"},
        {[](char* d) { return _ltoa_safe(100, d, 4, 10); }, -2, ""},
        {[](char* d) { return _ultoa_safe(71, d, 4, 36); }, 0, "1z"},
        {[](char* d) { return _i64toa_safe(0, d, 2, 2); }, 0, "0"},
        {[](char* d) { return _ui64toa_safe(1, d, 4, 37); }, -1, ""},
        {[](char* d) { return sprintf_safe(d, 4, "%d", 123); }, 3, "123"},
        {[](char* d) { return sprintf_safe(d, 4, "%d", 1234); }, -2, "123"},
        {[](char* d) { return snprintf_safe(d, 4, 2, "%d", 123456); }, 6, "12"},
        {[](char* d) { return snprintf_safe(d, 4, SIZE_MAX, "%d", 123456); }, -2, "123"},
        {[](char*) { return printf_safe(nullptr) + wprintf_safe(nullptr); }, -2, "ab"},
    };
    for (const auto& each : cases) {
        const auto& [call, result, text] = each;
        SCOPED_TRACE(&each - cases);
        // Made anew for each row, because the calls change it. The guard begins right after the
        // four bytes and shows a write past them.
        char buffer[] = "ab\0\0guard";
        EXPECT_EQ(call(buffer), result);
        EXPECT_STREQ(buffer, text);
        EXPECT_STREQ(buffer + 4, "guard");
    }
}

TEST_F(SystemTest, BoundedFunctionsSearchSplitAndReadLines)
{
    char text[] = "a,,b;c";
    EXPECT_EQ(strchr_safe(text, 7, 0), text + 6);
    // The "b" is at index 3, just outside the three characters searched.
    EXPECT_EQ(strchr_safe(text, 3, 'b'), nullptr);
    char* context = nullptr;
    EXPECT_STREQ(strtok_safe(text, 5, ",", &context), "a");
    // The empty field between the commas is skipped. Only five characters count, and the last of
    // them, the semicolon, gives way to the terminator.
    EXPECT_STREQ(strtok_safe(nullptr, 5, ",", &context), "b");
    EXPECT_EQ(strtok_safe(nullptr, 5, ",", &context), nullptr);

    char digits[10];
    EXPECT_EQ(_itoa_safe(-1, digits, sizeof digits, 16), 0);
    EXPECT_STREQ(digits, "ffffffff");

    test::WriteFile(m_folder / "input", "abc\nabcd\nlast");
    IKZEnvironment::Get()->RedirectStdin(PathOf("input"), "r"_kz);
    EXPECT_STREQ(gets_safe(text, 4), "abc");
    // "abcd" needs five bytes, so it is dropped as a whole: the next call reads "last" and not a
    // remainder.
    EXPECT_STREQ(gets_safe(text, 4), "");
    EXPECT_STREQ(gets_safe(text, 5), "last");
}

} // namespace
} // namespace kzfoundation::tests
