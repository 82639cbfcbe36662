/*
 * Checks from outside that the staged library can be used: compilers, nm, CMake and the hosts
 * built with them all run as child processes. The first tests compare headers with exported
 * symbols and compile each header alone. The next builds a small host against the stage and
 * against a moved installation. GuideHostTest takes the host's source out of the guide, builds it
 * in one of two ways and runs it in a TestRoot. Build commands go through Succeed or Build, which
 * turn a nonzero exit into a test failure that shows the output.
 */
#include "support/Process.h"
#include "support/TestRoot.h"

#include <csignal>
#include <gmock/gmock.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace testing;
using namespace test;

// With ITERATE it turns the main loop once, as a host without Qt does.
constexpr const char* kProgram = R"(
#include <Harbex.h>
#include <stdio.h>
#ifdef ITERATE
#include <glib.h>
#endif
int main(void)
{
#ifdef ITERATE
    g_main_context_iteration(NULL, FALSE);
#endif
    unsigned long major, minor, micro;
    HarbexGetVersion(&major, &minor, &micro);
    printf("%lu.%lu.%lu %s", major, minor, micro, VERSION2);
}
)";

// A file that the hosting guide gives whole, as a reader copies it: the block below the comment that names it.
std::string GuideFile(const std::string& name)
{
    const std::string guide = ReadFile(SourceFolder() / "docs/hosting.md");
    const std::string mark = "<!-- " + name + " -->\n```";
    const size_t from = guide.find(mark);
    // A missing mark is not reported here. The message comes back as the file's content, so the
    // build that gets it fails.
    if (from == guide.npos)
        return "the guide has lost its " + name;
    // The mark ends with the fence's three backticks, so the search for a newline also skips a
    // language name after them. For a fence "```c" followed by "int x;", begin is at the "i".
    const size_t begin = guide.find('\n', from + mark.size()) + 1;
    // The closing fence is left out and the newline before it is kept. Without a closing fence,
    // npos minus begin exceeds what is left, and substr takes the rest of the guide.
    return guide.substr(begin, guide.find("```\n", begin) - begin);
}

std::string Succeed(const Arguments& arguments)
{
    // The function returns a value, which rules out ASSERT. After a failure the caller therefore
    // goes on with whatever output there was.
    const Outcome outcome = RunProgram(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return outcome.output;
}

// The folders beside them hold the interfaces of the companions.
std::vector<fs::path> LibraryHeaders()
{
    std::vector<fs::path> headers;
    for (const auto& entry : fs::directory_iterator(StageFolder() / "include")) {
        if (!entry.is_directory())
            headers.push_back(entry);
    }
    return headers;
}

// The functions and globals that a header declares.
void CollectDeclarations(const fs::path& header, std::set<std::string>& names)
{
    // A declaration has to start in the first column, which leaves out indented fields. The middle
    // part cannot cross a parenthesis or semicolon, so the name captured is the one before the
    // first of these: "int Foo(int a," gives Foo, even if its parameters go on in the next line,
    // and "extern const int kBar;" gives kBar. A line that starts with struct or enum is passed
    // over even if it declares a function.
    static const std::regex declaration(R"(^(?!typedef|struct|enum|static)[A-Za-z][\w *]*[ *](\w+)[(;].*)");
    std::istringstream text(ReadFile(header));
    std::smatch match;
    for (std::string line; std::getline(text, line);)
        if (std::regex_match(line, match, declaration))
            names.insert(match[1]);
}

TEST(Installation, TheLibraryExportsWhatItsHeadersDeclareAndNothingElse)
{
    std::set<std::string> declared;
    for (const fs::path& header : LibraryHeaders())
        CollectDeclarations(header, declared);
    // With these options nm lists the dynamic symbols that the library itself defines, by name
    // alone, so its output can be read as words.
    std::istringstream symbols(Succeed({"nm", "-D", "--defined-only", "-j", StageFolder() / "lib/libHarbex.so"}));
    const std::set<std::string> exported(std::istream_iterator<std::string>(symbols), {});
    EXPECT_THAT(exported, ContainerEq(declared));
    // Two empty sets would be equal too. These names, functions as well as a constant, show that
    // both the pattern and nm found something.
    EXPECT_THAT(exported, IsSupersetOf({"HarbexSetup", "QVKSign_verify", "strcpy_safe", "kErrInvalidInputParams"}));
}

TEST(Installation, EachHeaderCompilesAloneAsCAndAsCxx)
{
    for (const fs::path& header : LibraryHeaders()) {
        for (const auto& [language, standard] : {std::pair{"c", "-std=c11"}, {"c++", "-std=c++11"}}) {
            // The source is /dev/null and the header comes in by -include, so nothing before the
            // header can supply a type or an include that it lacks. As /dev/null has no extension,
            // -x has to name the language.
            Succeed({"cc", "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-pedantic", standard, "-I",
                     StageFolder() / "include", "-include", header, "-x", language, "/dev/null"});
        }
    }
}

TEST(Installation, AHostBuildsAgainstTheStageAndAgainstAnInstalledCopy)
{
    const TempFolder folder;
    Succeed({CMAKE_COMMAND, "--install", BuildFolder(), "--prefix", folder / "installed"});
    // The move makes any absolute path that the installation recorded for itself point to nothing,
    // so the package files have to work from where they are now.
    fs::rename(folder / "installed", folder / "moved");
    WriteFile(folder / "host/host.c", kProgram);
    WriteFile(folder / "host/CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\n"
                                              "project(Host C)\n"
                                              "find_package(Harbex 4.0 REQUIRED)\n"
                                              "add_executable(host host.c)\n"
                                              "target_link_libraries(host Harbex::Harbex)\n");
    // CMake takes its first C flags from CFLAGS, and the shell command below expands it, so both
    // builds get the same flags.
    const ScopedVariable flags("CFLAGS", HOST_FLAGS);
    const ScopedVariable noSearchPath("LD_LIBRARY_PATH", std::nullopt);

    for (const fs::path& prefix : {StageFolder(), folder / "moved"}) {
        // Each prefix gets a fresh build folder, because CMake's cache would remember the package
        // found for the one before.
        const TempFolder build;
        Succeed({CMAKE_COMMAND, "-S", folder / "host", "-B", build.Path(), "-DCMAKE_PREFIX_PATH=" + prefix.string()});
        Succeed({CMAKE_COMMAND, "--build", build.Path()});
        EXPECT_EQ(Succeed({build / "host"}), "4.0.2 Version 2.0");

        const ScopedVariable packages("PKG_CONFIG_PATH", prefix / "lib/pkgconfig");
        // The arguments after the script become $0, the source, and $1, the program. $CFLAGS and
        // the pkg-config call stay unquoted so that the shell splits them into separate flags.
        // ITERATE brings in glib.h, so pkg-config's answer has to cover GLib as well.
        Succeed({"sh", "-c", R"(cc $CFLAGS -DITERATE "$0" -o "$1" $(pkg-config --cflags --libs harbex))",
                 folder / "host/host.c", build / "plain"});
        EXPECT_EQ(Succeed({build / "plain"}), "4.0.2 Version 2.0");
    }
}

// The guide's host, built in the folder as the guide says, with its flags or with its CMake lines, and a root in which
// to run it on the staged samples.
struct GuideHostTest : TestWithParam<std::string> {
    void SetUp() override
    {
        WriteFile(folder / "host.c", GuideFile("host.c"));
        // With the tests' list of leaks that are not the library's, which only a sanitizer reads.
        const fs::path leaks = SourceFolder() / "tests/support/ThirdPartyLeaks.c";
        const ScopedVariable flags("CFLAGS", std::string(HOST_FLAGS) + " -Wall -Werror");
        if (GetParam() == "flags") {
            const ScopedVariable packages("PKG_CONFIG_PATH", StageFolder() / "lib/pkgconfig");
            Build({"sh", "-c", R"(cc $CFLAGS "$0" "$2" -o "$1" $(pkg-config --cflags --libs harbex) -lQuib)",
                   folder / "host.c", program, leaks});
        } else {
            WriteFile(folder / "CMakeLists.txt", GuideFile("CMakeLists.txt"));
            // The list of leaks is compiled apart and reaches the link through
            // CMAKE_EXE_LINKER_FLAGS, so the guide's CMakeLists.txt is used exactly as printed.
            Build({"sh", "-c", R"(cc $CFLAGS -c "$0" -o "$1")", leaks, folder / "leaks.o"});
            Build({CMAKE_COMMAND, "-S", folder.Path(), "-B", folder / "build",
                   "-DCMAKE_PREFIX_PATH=" + StageFolder().string(),
                   "-DCMAKE_EXE_LINKER_FLAGS=" + (folder / "leaks.o").string()});
            Build({CMAKE_COMMAND, "--build", folder / "build"});
        }
        fs::create_directory_symlink(StageFolder() / "Library", root.Path() / "Library");
    }

    static void Build(const Arguments& arguments)
    {
        const Outcome build = RunProgram(arguments);
        // A fatal failure returns from Build alone, so SetUp still goes on to its next step.
        // GoogleTest then skips the test's body.
        ASSERT_EQ(build.exitCode, 0) << build.output;
    }

    std::string Log() const { return ReadFile(root.LogFolder() / "vora4-Sketch.log"); }

    const TempFolder folder;
    // Initialised from folder, which must therefore stay declared before it. The path under build
    // relies on the guide's CMakeLists.txt naming its target "host".
    const fs::path program = GetParam() == "flags" ? folder / "host" : folder / "build/host";
    const TestRoot root;
    const ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", folder.Path()};
};

INSTANTIATE_TEST_SUITE_P(BuiltWith, GuideHostTest, Values("flags", "cmake"),
                         [](const TestParamInfo<std::string>& way) { return way.param; });

// An HTML panel's load answers 0 only once the host has given it a palette. The page's first script reaches the host
// once the page runs, and nothing on the way is an error.
TEST_P(GuideHostTest, RunsItsSampleWithoutAnError)
{
    const ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
    Process host({program, "com.example.shapes"});
    ASSERT_TRUE(host.WaitForOutput("com.example.shapes answers ")) << host.Output();
    EXPECT_THAT(host.Output(),
                AllOf(HasSubstr("offered com.example.shapes\n"), HasSubstr("com.example.shapes answers 0\n")));
    EXPECT_TRUE(host.WaitForOutput("script for com.example.shapes_Engine_Id\n")) << host.Output();
    host.Signal(SIGTERM);
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    // The log is read after the host has ended, so an error during its shutdown counts too.
    EXPECT_THAT(Log(), Not(HasSubstr(" : ERROR ")));
}

TEST_P(GuideHostTest, WithoutADisplayThePanelFailsAndTheLogSaysWhy)
{
    const ScopedVariable platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedVariable noX11("DISPLAY", std::nullopt);
    const ScopedVariable noWayland("WAYLAND_DISPLAY", std::nullopt);
    Process host({program, "com.example.shapes"});
    ASSERT_TRUE(host.WaitForOutput("com.example.shapes answers ")) << host.Output();
    // The failed panel does not end the host: it still has to take the signal below and exit with
    // 0.
    EXPECT_THAT(host.Output(), HasSubstr("com.example.shapes answers 38\n"));
    host.Signal(SIGTERM);
    EXPECT_EQ(host.Wait(), 0) << host.Output();
    EXPECT_THAT(Log(), HasSubstr(" : ERROR Unable to create a panel for com.example.shapes: the host gave no palette, "
                                 "since there is no display to make one on\n"));
}

} // namespace
