#include "CallTest.h"

#include "event/IEventManager.h"
#include "support/IgnoredChildren.h"
#include "support/Wait.h"

#include <sys/stat.h>

namespace vora::commands {
namespace {

std::string Declare(const std::string& id, const std::string& path, const std::string& platform = "mac")
{
    return "<ExecutableList><Executable Id=\"" + id + "\" Platform=\"" + platform + "\">" + path +
           "</Executable></ExecutableList>";
}

class ExecuteCallTest : public CallTest {
protected:
    void StartDeclaring(const std::string& executables)
    {
        Start({.extensionData = executables});
        host.Listen(event::EVENT_TYPE_VORA_EXECUTABLE_EXIT);
    }

    // The data of the event that announces its end.
    std::string RunToEnd(const Texts& arguments)
    {
        host.events.clear();
        EXPECT_EQ(Call("HarbexExecute", arguments), "0 Complete");
        return test::WaitUntil([&] { return !host.events.empty(); }) ? host.events[0].data : "no event";
    }

    const test::fs::path commonFiles = host.root.Path() / "Library/Application Support";
};

TEST_F(ExecuteCallTest, AProgramGetsItsArgumentsUnchangedAndItsEndIsAnnounced)
{
    test::WriteFile(commonFiles / "tool", "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$0.out\"\nexit 3\n");
    test::fs::permissions(commonFiles / "tool", test::fs::perms::owner_all);
    StartDeclaring(Declare("it's &quot;]&lt;&amp;", "%COMMON_FILES%/tool"));

    EXPECT_EQ(RunToEnd({"it's \"]<&", "two words", "", "$HOME; *", "é\n"}),
              "<Executable Id=\"it&apos;s &quot;]&lt;&amp;\"><exitCode>3</exitCode></Executable>");
    EXPECT_EQ(test::ReadFile(commonFiles / "tool.out"), "[two words][][$HOME; *][é\n]");
    EXPECT_EQ(host.events.at(0).appId, "VORA");
    EXPECT_EQ(host.events.at(0).extensionId, caller);
}

TEST_F(ExecuteCallTest, ASignalAndAFailureToStartShowInTheExitCode)
{
    test::WriteFile(commonFiles / "text", "not a program");
    StartDeclaring(Declare("shell", "/bin/sh") + Declare("text", "%COMMON_FILES%/text"));

    EXPECT_THAT(RunToEnd({"shell", "-c", "kill -9 $$"}), HasSubstr(">137<"));
    EXPECT_THAT(RunToEnd({"text"}), HasSubstr(">71<"));
}

TEST_F(ExecuteCallTest, AnEndThatCannotBeCollectedIsNoSuccess)
{
    StartDeclaring(Declare("shell", "/bin/sh"));
    const test::IgnoredChildren ignored;
    EXPECT_THAT(RunToEnd({"shell", "-c", "exit 3"}), HasSubstr(">-1<"));
}

TEST_F(ExecuteCallTest, OnlyADeclaredRegularFileIsStarted)
{
    StartDeclaring(Declare("shell", "/bin/sh") + Declare("foreign", "/bin/sh", "win") + Declare("folder", "/tmp") +
                   Declare("missing", "/no/such/file") + Declare("through", "/bin/sh/x"));

    for (const char* id : {"/bin/sh", "x' or '1'='1", "foreign", "folder", "missing", "through"})
        EXPECT_EQ(Call("HarbexExecute", {id}), "24 Failed") << id;
    EXPECT_THAT(host.Errors(),
                testing::Contains(HasSubstr("Executable path <foreign> not specified for extension <caller>")));
}

TEST_F(ExecuteCallTest, TheDeclarationForThisHostWins)
{
    std::string manifest = test::ManifestText({.id = "special", .extensionData = Declare("tool", "/bin/false")});
    const std::string end = "</DispatchInfo>";
    manifest.insert(manifest.find(end) + end.size(), "<DispatchInfo Host='TestHost'><ExtensionData>" +
                                                         Declare("tool", "/bin/true") + "</ExtensionData>" + end);
    test::WriteFile(host.root.UserServiceFolder() / "extensions/special/vora/manifest.xml", manifest);
    StartDeclaring("");

    caller = "special";
    EXPECT_THAT(RunToEnd({"tool"}), HasSubstr(">0<"));
}

TEST_F(ExecuteCallTest, AProcessThatOutlivesTheLibraryDisturbsNothing)
{
    const test::fs::path gate = host.root.Path() / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    StartDeclaring(Declare("shell", "/bin/sh"));
    const KZRef oldEventManager = host.Get<event::IEventManager>();
    {
        AutoReleasePoolScope pool;
        ASSERT_EQ(Call("HarbexExecute", {"shell", "-c", "read line < \"$0\"", gate}), "0 Complete");
    }
    ASSERT_EQ(host.Terminate(), HarbexErrorCode_success);
    StartDeclaring("");

    test::WriteFile(gate, "go\n");
    ASSERT_TRUE(test::WaitUntil([&] { return oldEventManager->RetainCount() == 1; }));
    test::RunPending();
    EXPECT_THAT(host.events, IsEmpty());
    EXPECT_THAT(host.Errors(), IsEmpty());
}

} // namespace
} // namespace vora::commands
