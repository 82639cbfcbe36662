/*
 * Checks the reading of properties files, from the bare parser through the localization service to
 * the command that answers an extension's texts. The parser tests feed text directly; the service
 * tests use real files and show that a successful read is kept while a failed one is tried again.
 * The last tests go through an installed extension and show which file the host's locale selects.
 */
#include "ExtensionTest.h"

#include "commands/CmdGetLocalizedValues.h"
#include "core/HarbexException.h"
#include "extension/ILocalizationService.h"
#include "extension/PropertyParser.h"

namespace vora::extension::tests {
namespace {

using namespace std::string_literals;
using LocalizationTest = ExtensionTest;
using Properties = std::map<std::string, std::string>;

// Keeps a key without a value, shown as "(null)", apart from one whose value is an empty text.
Properties ToProperties(IKZMap* map)
{
    Properties properties;
    for (auto [key, value] : Entries(map))
        properties[Text(key)] = value ? Text(value) : "(null)";
    return properties;
}

Properties Parse(const std::string& text)
{
    return ToProperties(services::harbex::PropertyParser::ParseFile(MakeRef<test::TrickleChannel>(text)));
}

TEST_F(LocalizationTest, ReadsTheGrammarOfPropertiesFiles)
{
    // Of two equal keys the first wins, so a stays "1". "b=" at the end of a line gives null, but
    // "c=" followed by a tab gives an empty text. A backslash at the end of a line joins the next
    // one without its leading blanks; a # that then comes first is text within a value, yet starts
    // a comment after a key. Unknown escapes such as \q give the letter itself, and two surrogate
    // escapes give one character.
    const std::pair<std::string, Properties> cases[] = {
        {"a=1\r\na=2\rb:3\nc = = 4 \n", {{"a", "1"}, {"b", "3"}, {"c", "4 "}}},
        {"a\nb=\nc=\t\n=x", {{"a", "(null)"}, {"b", "(null)"}, {"c", ""}, {"", "x"}}},
        {"a\tb", {{"a\tb", "(null)"}}},
        {" \t# a=1\\\n!b=2\n\nc#=3", {{"c#", "3"}}},
        {"a=1\\\n \t2\\\n#3\nb=4\\", {{"a", "12#3"}, {"b", "4"}}},
        {"a\\\n  b=1\nc\\\n #d=2\ne\\", {{"ab", "1"}, {"c", "(null)"}, {"e", "(null)"}}},
        {"a\\=b=c\nd\\u0041=\\  x", {{"a", "b=c"}, {"dA", "  x"}}},
        {R"(a=\n\r\t\q\u00e9\ud83d\ude00\\)", {{"a", "\n\r\tqé😀\\"}}},
    };
    for (const auto& [text, properties] : cases)
        EXPECT_EQ(Parse(text), properties) << text;

    std::string endless = "a=";
    // Each of these lines only continues the one before, so a parser that called itself for each
    // would nest 200,000 deep.
    for (int line = 0; line < 200'000; ++line)
        endless += "\\\n";
    EXPECT_EQ(Parse(endless + "end"), (Properties{{"a", "end"}}));
}

TEST_F(LocalizationTest, KeepsAFileOnceItCouldBeRead)
{
    Start();
    auto* service = m_host.Get<services::harbex::ILocalizationService>();
    const fs::path file = m_host.root.Path() / "messages.properties";
    IKZString* path = String(file);
    EXPECT_THROW(service->GetLocalizedStrings(path), KZFileNotFound);
    test::WriteFile(file, "a=\\u004");
    // The escape has three hex digits instead of four. Neither this failure nor the missing file
    // is remembered, so the next read succeeds.
    EXPECT_THROW(service->GetLocalizedStrings(path), KZOutOfRange);

    test::WriteFile(file, "a=12abc\nempty=");
    // Reading a number stops at the first character that is not a digit, so "12abc" gives 12.
    EXPECT_EQ(service->GetLocalizedNumber(path, "a"_kz, nullptr)->IntValue(), 12);
    fs::remove(file);
    // The file is gone, so the answer can only come from what was kept.
    EXPECT_EQ(Text(service->GetLocalizedString(path, "a"_kz, nullptr)), "12abc");
    // "empty=" holds null and therefore gets the default, just as a missing key does.
    EXPECT_EQ(Text(service->GetLocalizedString(path, "empty"_kz, "default"_kz)), "default");
    EXPECT_EQ(service->GetLocalizedNumber(path, "none"_kz, IKZNumber::Create(7))->IntValue(), 7);
}

// The size that a file has when it is opened bounds nothing: another process may go on writing to it meanwhile. Whether
// the growth comes inside the read depends on the threads' timing, so the read is tried until it has, and every try
// must stay within the bound and answer the file as it was at some moment.
TEST_F(LocalizationTest, AFileThatGrowsWhileItIsReadIsReadNoFurtherThanItsLimit)
{
    Start();
    auto* service = m_host.Get<services::harbex::ILocalizationService>();
    std::string text;
    int lines = 0;
    // Starts at three quarters of the limit, so the file is acceptable when written and only its
    // growth can take it over.
    for (; text.size() < size_t{services::harbex::kMaxPropertiesSize} * 3 / 4; ++lines)
        text += "key" + std::to_string(lines) + "=" + std::string(100, 'v') + "\n";
    // Left without a line break, so that whatever is appended becomes part of this one value and
    // adds no keys.
    text += "last=";

    bool grewInTime = false;
    for (int attempt = 0; attempt < 50 && !grewInTime; ++attempt) {
        // A file is read once, so each try has one of its own.
        const fs::path file = m_host.root.Path() / ("messages" + std::to_string(attempt) + ".properties");
        test::WriteFile(file, text);
        const int64_t before = test::BytesReadSoFar();
        test::FileGrower grower(file, std::string(1 << 20, 'x'), int64_t{32} << 20);
        const Properties properties = ToProperties(service->GetLocalizedStrings(String(file)));
        const int64_t read = test::BytesReadSoFar() - before;
        grower.Stop();

        // The 4 MiB that a properties file may hold, and a little for what the test reads itself.
        EXPECT_LE(read, 5 << 20);
        if (properties.empty()) {
            EXPECT_THAT(m_host.Errors().back(),
                        testing::StartsWith("Localization file " + file.string() + " was left unread: its "));
            // A file already too large when opened can be refused without reading it. Only when
            // more than the original text was read did the growth fall inside the read, which is
            // the case wanted.
            grewInTime = read > int64_t(text.size());
        } else {
            // Read before it had grown past the limit: whole, with what had been added by then.
            EXPECT_EQ(properties.size(), size_t(lines) + 1);
            EXPECT_EQ(properties.at("key0"), std::string(100, 'v'));
            const std::string& last = properties.at("last");
            // Null if nothing had been added yet, otherwise nothing but the added x's.
            EXPECT_TRUE(last == "(null)" || last.find_first_not_of('x') == last.npos) << last.substr(0, 100);
        }
    }
    // Without one such try the limit during a read would not have been tested.
    EXPECT_TRUE(grewInTime);
}

TEST_F(LocalizationTest, TheCommandAnswersAnExtensionsTexts)
{
    test::WriteFile(Install({.id = "a"}) / "locale/en_US/messages.properties", "key=text");
    Install({.id = "plain"});
    Start();
    const auto values = [this](const char* id, HarbexErrorCode expected) {
        auto* command = commands::CmdGetLocalizedValues::Command(m_host.Context(), String(id));
        EXPECT_EQ(command->Execute(), expected);
        return command->GetLocalizedValues();
    };
    EXPECT_EQ(ToProperties(values("a", HarbexErrorCode_success)), (Properties{{"key", "text"}}));
    // An extension without texts gives an empty map and success, an unknown one gives null and an
    // error.
    EXPECT_EQ(values("plain", HarbexErrorCode_success)->Count(), 0);
    EXPECT_EQ(values("unknown", HarbexErrorCode_extensionNotFound), nullptr);
    // Execute throws before its result is compared, so the expected code given here does not
    // matter.
    EXPECT_THROWS(values("", {}), HarbexException, "CmdGetLocalizedValues: extensionID not set");
}

TEST_F(LocalizationTest, TheHostsLocaleNamesAFolderInsideLocaleAndNothingElse)
{
    const fs::path folder = Install({.id = "a"});
    test::WriteFile(folder / "locale/messages.properties", "key=own");
    test::WriteFile(folder / "messages.properties", "key=above");
    test::WriteFile(Extensions() / "outside/messages.properties", "key=outside");
    // Joined to the extension's locale folder, the first two would lead to "outside", since an
    // absolute path replaces what it is joined to, and ".." would lead to the file with "above".
    // Each has to fall back to the file directly in locale.
    for (const std::string& locale : {"../../outside"s, (Extensions() / "outside").string(), ".."s}) {
        m_host.data.userInterfaceLocale = locale.c_str();
        Start();
        auto* command = commands::CmdGetLocalizedValues::Command(m_host.Context(), "a"_kz);
        EXPECT_EQ(command->Execute(), HarbexErrorCode_success);
        EXPECT_EQ(ToProperties(command->GetLocalizedValues()), (Properties{{"key", "own"}})) << locale;
    }
}

} // namespace
} // namespace vora::extension::tests
