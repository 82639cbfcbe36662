/*
 * Tests the creation of self-signed identities: what the openssl tool reads from the file, whether
 * a package can be signed with it, and that refused input neither leaves a file nor harms an
 * existing one. All output goes to a path in the test's scratch folder, which is also its home
 * folder.
 */
#include "PackageTest.h"

namespace test {
namespace {

class SelfSignedTest : public PackageTest {
protected:
    // Leaves the other name fields empty and the lifetime at 10 days, so a failure comes from the
    // argument under test.
    int Create(const char* country, const char* commonName, const char* email = "", const char* password = "secret")
    {
        return QVKSign_createSelfSigned(country, "", "", "", "", commonName, email, 10, password, m_output.c_str());
    }

    std::string Describe(const std::string& options)
    {
        // $2 stays unquoted so that "-subject -issuer" splits into two options.
        return Shell(R"(openssl pkcs12 -legacy -passin pass:secret -nokeys -in "$1" | openssl x509 -noout $2)",
                     {m_output, options});
    }

    const fs::path m_output = m_scratch / "identity.p12";
};

TEST_F(SelfSignedTest, OpensslReadsThePrivateFile)
{
    // The home folder is the scratch folder, so ~/identity.p12 is m_output.
    ASSERT_EQ(
        QVKSign_createSelfSigned("DE", "BY", "Hof", "Firma", "Lab", "Ann", "a@b.de", 10, "secret", "~/identity.p12"),
        0);
    EXPECT_EQ(fs::status(m_output).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(m_scratch / ".rnd"));

    const std::string name = "C = DE, ST = BY, L = Hof, O = Firma, OU = Lab, CN = Ann, emailAddress = a@b.de\n";
    EXPECT_EQ(Describe("-subject -issuer"), "subject=" + name + "issuer=" + name);
    // Sixteen hex digits starting with 8 to F: a 64-bit number whose top bit is set.
    EXPECT_THAT(Describe("-serial"), testing::MatchesRegex("serial=[89A-F][0-9A-F]{15}\n"));
    EXPECT_THAT(Describe("-text"), AllOf(HasSubstr("Version: 1 "), HasSubstr("(1024 bit)"), HasSubstr("sha1WithRSA")));
    // 777600 seconds are 9 days, one less than the lifetime asked for.
    EXPECT_THAT(Describe("-checkend 777600"), HasSubstr("will not expire"));
    EXPECT_THAT(Shell(R"(openssl pkcs12 -legacy -passin pass:secret -info -noout -in "$1")", {m_output}),
                AllOf(HasSubstr("MAC: sha1, Iteration 2048"), HasSubstr("pbeWithSHA1And40BitRC2-CBC, Iteration 2048"),
                      HasSubstr("pbeWithSHA1And3-KeyTripleDES-CBC, Iteration 2048")));
}

TEST_F(SelfSignedTest, ValuesAreLiteralAndCannotPoseAsOtherFields)
{
    // In a subject written on one line a slash starts the next field, so this organization could
    // pass for a second common name.
    ASSERT_EQ(
        QVKSign_createSelfSigned("", "", "", "A/CN=Maker", "http://x/y", "B\\", "", 1, "secret", m_output.c_str()), 0);
    ASSERT_EQ(Sign(m_output, "secret"), 0);
    const Verdict verdict = Verify(m_package);
    EXPECT_EQ(verdict.commonName, "B\\");
    EXPECT_EQ(verdict.unit, "http://x/y");
    // With one field on each line, the organization is seen to hold the whole value.
    EXPECT_THAT(Describe("-subject -nameopt sep_multiline,sname"), HasSubstr("O=A/CN=Maker\n"));
}

TEST_F(SelfSignedTest, AFailureLeavesNoFile)
{
    // A country needs two letters, a common name is required and holds at most 64 characters, and
    // an email address must be ASCII.
    EXPECT_EQ(Create("USA", "Ann"), 62);
    EXPECT_EQ(Create("US", ""), 62);
    EXPECT_EQ(Create("US", std::string(65, 'a').c_str()), 62);
    EXPECT_EQ(Create("US", "Ann", "é@b.de"), 62);
    EXPECT_EQ(Create("US", "Ann", "", ""), 10);
    EXPECT_EQ(QVKSign_createSelfSigned("", "", "", "", "", "Ann", "", INT_MAX, "secret", m_output.c_str()), 64);
    EXPECT_EQ(QVKSign_createSelfSigned("", "", "", "", "", "Ann", "", 1, "secret", "/missing/identity.p12"), 10);
    EXPECT_FALSE(fs::exists(m_output));

    WriteFile(m_output, "precious");
    EXPECT_EQ(Create("US", "Ann"), 10);
    EXPECT_EQ(ReadFile(m_output), "precious");
}

} // namespace
} // namespace test
