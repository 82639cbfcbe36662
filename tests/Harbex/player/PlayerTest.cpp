#include "PlayerTest.h"

#include "support/SignedPackage.h"

namespace test {

namespace {

constexpr char kPrologue[] = R"(
    const heard = [];
    const hear = (...words) => { heard.push(words.join(" ")); };
    const id = extension.id;
    stage.background = "#2080c0";
    extension.addEventListener(`ask ${id}`, question => {
        let value;
        try {
            value = eval(question.data);
        } catch (error) {
            value = String(error);
        }
        const text = typeof value === "string" ? value : String(JSON.stringify(value));
        Harbex.dispatchEvent("answer", "APPLICATION", "TestHost", id, text);
    });
)";

} // namespace

PlayerTest::PlayerTest()
{
    host.capabilities.DELEGATE_YOLE_ENGINE = true;
    host.root.Install("player");
    host.root.Install("StageManager");
    palettes.Serve(host);
}

fs::path PlayerTest::WriteExtension(const fs::path& folder, ExtensionFields fields, const std::string& script)
{
    fields.mainPath = "./main.zbn";
    WriteFile(folder / "main.zbn", kPrologue + script);
    return WriteManifest(folder, fields);
}

fs::path PlayerTest::Install(const ExtensionFields& fields, const std::string& script)
{
    fs::path folder = InstallExtension(host.root, fields);
    WriteExtension(folder, fields, script);
    SignFolder(folder);
    return folder;
}

void PlayerTest::InstallPage(const std::string& id)
{
    host.root.Install("html");
    const fs::path folder = InstallExtension(host.root, {.id = id, .type = "Modeless"});
    WriteFile(folder / "index.html", "<body style='background: #c08020'>");
    SignFolder(folder);
}

void PlayerTest::Start(const std::vector<std::string>& ids)
{
    ASSERT_EQ(host.SetUp(), HarbexErrorCode_success);
    host.Listen("answer");
    for (const std::string& id : ids)
        EXPECT_EQ(HarbexLoadExtension(id.c_str()), HarbexErrorCode_success) << id;
}

std::string PlayerTest::Ask(const std::string& id, const std::string& expression)
{
    if (!IsLoaded(id))
        return "(not loaded)";
    host.events.clear();
    Dispatch("ask " + id, expression);
    return WaitUntil([&] { return !host.events.empty(); }) ? host.events.front().data : "(no answer)";
}

testing::AssertionResult PlayerTest::Becomes(const std::string& id, const std::string& expression,
                                             const std::string& value)
{
    std::string last;
    if (WaitUntil([&] { return (last = Ask(id, expression)) == value; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << expression << " stayed " << last;
}

void PlayerTest::Dispatch(const std::string& type, const std::string& data, const char* extensionId)
{
    const HarbexEvent event{type.c_str(), HarbexEventScope_Application, "TestHost", extensionId, data.c_str()};
    EXPECT_EQ(HarbexDispatchEvent(&event), 0);
}

bool PlayerTest::WaitForUnload(const std::string& id) const
{
    return WaitUntil([&] { return !IsLoaded(id); });
}

} // namespace test
