/*
 * Verifies a signed folder after its files, links, signature text or the arguments were changed,
 * and expects a particular status for each change. The constructor signs m_folder, so a test
 * starts from a valid package and alters it or a copy. Text put in by SetSignatureText breaks the
 * signature if it touches the signed part. SetResignedText signs again, so that only the altered
 * reference can be at fault.
 */
#include "PackageFormat.h"
#include "PackageTest.h"

namespace test {
namespace {

class VerifyTest : public PackageTest {
protected:
    VerifyTest() { SignFolder(m_folder, m_signer); }
};

TEST_F(VerifyTest, NoticesEveryChangeToTheFiles)
{
    // Changed or unsigned files give 50, a signed one that is gone, a pipe or a link to the
    // outside gives 42. Empty folders and names such as Thumbs.db are passed over, even within a
    // longer name like my-desktop.ini.txt. A pipe has no writer here, so a plain open for reading
    // would hang.
    const std::pair<const char*, int> cases[] = {
        {"true", 0},
        {"touch .DS_Store js/Thumbs.db my-desktop.ini.txt; mkdir empty", 0},
        {"echo >>js/main.js", 50},
        {"echo >>mimetype", 50},
        {"touch js/extra.js", 50},
        {"touch META-INF/extra", 50},
        {"touch js/mimetype", 50},
        {"ln -s index.html link", 50},
        {"rm index.html", 42},
        {"rm index.html; mkfifo index.html", 42},
        {"mv index.html ../outside; ln -s ../outside index.html", 42},
        {"rm META-INF/signatures.xml", 30},
        {"rm META-INF/signatures.xml; mkfifo META-INF/signatures.xml", 31},
        // However much of the walk succeeded before it met one of these.
        {"ln -s /etc zz", 50},
        {"ln -s missing zz", 50},
        {"mkfifo zz", 50},
        {"ln -s .. js/up", 50},
    };
    for (const auto& [change, status] : cases) {
        // Each change gets its own copy, so that they do not add up. The package lies one level
        // down, which keeps `../outside` within the temporary folder.
        const TempFolder copy;
        Shell(R"(cp -a "$1" "$2"; cd "$2"; )" + std::string(change), {m_folder, copy / "package"});
        EXPECT_EQ(Verify(copy / "package").status, status) << change;
    }
}

TEST_F(VerifyTest, GivesUpOnAMazeOfLinks)
{
    // Two links at each level lead to the level below, so the number of paths doubles: from folder
    // 29 there are 2^30, over a billion, ways to reach js. Following them all would not end in
    // useful time.
    for (int level = 0; level < 30; ++level) {
        const fs::path folder = m_folder / std::to_string(level);
        fs::create_directory(folder);
        for (const char* name : {"a", "b"})
            fs::create_symlink(level == 0 ? "../js" : "../" + std::to_string(level - 1), folder / name);
    }
    EXPECT_EQ(Status(), 50);
}

TEST_F(VerifyTest, GivesUpOnARowOfLinksThatNothingCouldOpen)
{
    // The folders are empty, so only the length of the row speaks against the package.
    const std::string name(200, 'x');
    // Each link adds 201 characters to the path with its slash. Ten make 2010, which can still be
    // opened; 29 make 5829, beyond the 4096 that Linux takes. That is still fewer links than the
    // 40 it follows in one path.
    for (int level = 0; level < 30; ++level) {
        fs::create_directory(m_folder / std::to_string(level));
        if (level > 0)
            fs::create_symlink("../" + std::to_string(level - 1), m_folder / std::to_string(level) / name);
        if (level == 10) {
            EXPECT_EQ(Status(), 0);
        }
    }
    EXPECT_EQ(Status(), 50);
}

TEST_F(VerifyTest, AFolderIsVerifiedWhereItIs)
{
    ASSERT_EQ(Sign(), 0);
    // Comes after signing, so that only the verification has to do without temporary folders. A
    // folder needs none, a package file does.
    RefuseTempFolders();
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(Verify(m_package).status, 13);
}

TEST_F(VerifyTest, AFailureLeavesTheRecordEmpty)
{
    WriteFile(m_folder / "index.html", "changed");
    for (const fs::path& package : {m_folder, m_scratch / "missing"}) {
        const Verdict verdict = Verify(package);
        EXPECT_EQ(verdict.status, package == m_folder ? 50 : 3);
        // Joined, so that one comparison shows all three to be empty.
        EXPECT_EQ(verdict.subject + verdict.commonName + verdict.unit, "");
        EXPECT_THAT((std::vector{verdict.trust, verdict.revocation, verdict.timestamp}),
                    testing::Each(Verdict::kUntouched));
    }
}

TEST_F(VerifyTest, TakesOptionalAndMissingArguments)
{
    // A list whose only entry is null. It does no harm while the count is negative, but with a
    // count of 1 it is a certificate that cannot be read.
    const char* noPath[] = {nullptr};
    // A null list counts as empty whatever the count says.
    EXPECT_EQ(QVKSign_verify("~/extension", nullptr, 5, nullptr, 0), 0);
    EXPECT_EQ(QVKSign_verify(fs::relative(m_folder).c_str(), noPath, -1, nullptr, 0), 0);
    EXPECT_EQ(QVKSign_verify(m_folder.c_str(), noPath, 1, nullptr, 0), 26);
    // One certificate that is not DER fails the call, although a good one precedes it.
    EXPECT_EQ(Verify(m_folder, {m_signer.DerFile(), m_signer.PemFile()}).status, 26);
    EXPECT_EQ(QVKSign_verify(nullptr, nullptr, 0, nullptr, 0), 3);
    EXPECT_EQ(QVKSign_releaseCertificateData(nullptr), 0);

    const ScopedVariable noHome("HOME", std::nullopt);
    // If the tilde were replaced by nothing, this would be the path of the valid folder and give
    // 0.
    EXPECT_EQ(Verify("~" + m_folder.string()).status, 3);
}

TEST_F(VerifyTest, JudgesTheShapeOfTheSignatureFile)
{
    const std::string text = SignatureText();
    const std::string signature = Between(text, "<signatures>", "</signatures>");
    std::string deep;
    // Deep enough to exhaust the stack of a parser that calls itself for each level.
    for (int i = 0; i < 200'000; ++i)
        deep += "<a>";
    // 31 is for text that does not parse or has a DOCTYPE, 32 for a wrong or second `signatures`
    // element, 33 for a Signature outside its namespace. The rows with 50 take the references out
    // of the signed part, or the key. A wrapper, or a key reference that points to itself, does no
    // harm.
    const std::pair<std::string, int> cases[] = {
        {"<signatures><wrapper>" + signature + "</wrapper></signatures>", 0},
        {Replaced(text, "<KeyInfo>", "<KeyInfo><RetrievalMethod Id='loop' URI='#loop'/>"), 0},
        {"", 31},
        {text.substr(0, text.size() - 1), 31},
        {"<!DOCTYPE signatures>" + text, 31},
        {"<!DOCTYPE signatures [<!ENTITY e SYSTEM '/dev/stdin'>]><signatures>&e;</signatures>", 31},
        {"<signatures>" + deep, 31},
        {"<Signatures>" + signature + "</Signatures>", 32},
        {"<s:signatures xmlns:s='s'>" + signature + "</s:signatures>", 32},
        {Replaced(text, "</Signature>", "<Object><signatures/></Object></Signature>"), 32},
        {"<signatures><Signature/></signatures>", 33},
        {"<signatures><Signature xmlns='http://www.w3.org/2000/09/xmldsig#'/></signatures>", 42},
        {Replaced(text, Between(text, "#rsa-sha1\"/>", "</SignedInfo>"), ""), 50},
        {Replaced(text, Between(text, "<KeyInfo>", "</KeyInfo>"), ""), 50},
    };
    for (const auto& [content, status] : cases) {
        SetSignatureText(content);
        // Cut short because the nested text is 600,012 characters long.
        EXPECT_EQ(Status(), status) << content.substr(0, 1000);
    }
}

TEST_F(VerifyTest, AcceptsWhatXmlsecSigns)
{
    std::string references;
    // The digests may be wrong here, as xmlsec1 computes them when it signs.
    for (const char* uri : {"mimetype", "index.html", "js/main.js"})
        references += ReferenceTo(uri, "to be replaced");
    // Outside the package, where it does not count as an unsigned file.
    WriteFile(m_folder / "../template.xml",
              Replaced(std::string(QVKSignLibInternal::kSignatureTemplate), "</Manifest>", references + "</Manifest>"));
    // Run from within the package, against which the relative references are resolved.
    Shell(R"(cd "$1"; xmlsec1 --sign --privkey-pem "$2,$3" --output META-INF/signatures.xml ../template.xml)",
          {m_folder, m_signer.KeyFile(), m_signer.PemFile()});
    const Verdict verdict = Verify(m_folder, {m_signer.DerFile()});
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.commonName, "Publisher");
}

TEST_F(VerifyTest, ASignerCannotPointOutsideThePackage)
{
    // Both files are empty, like the content given to ReferenceTo for them. The digest would
    // therefore match, and only the place can be the reason for a refusal.
    WriteFile(m_scratch / "secret", "");
    WriteFile(m_folder / "Thumbs.db", "");
    const std::string text = SignatureText();
    // Thumbs.db may be left unsigned, but once a reference names it the digest has to match. The
    // two addresses with a host carry the path of the real file, so dropping the host would let
    // them pass. `%2e%2e` is an escaped `..`, while `%zz` is no escape at all.
    const std::pair<std::string, int> cases[] = {
        {ReferenceTo("Thumbs.db", ""), 0},
        {ReferenceTo("Thumbs.db", "other"), 50},
        {ReferenceTo("index.html", "other"), 50},
        {ReferenceTo("../secret", ""), 42},
        {ReferenceTo("%2e%2e/secret", ""), 42},
        {ReferenceTo("file://" + (m_scratch / "secret").string(), ""), 42},
        {ReferenceTo("/dev/zero", ""), 42},
        {ReferenceTo("index.html%00", "genuine"), 42},
        {ReferenceTo("js", ""), 42},
        {ReferenceTo("file://server" + (m_folder / "Thumbs.db").string(), ""), 42},
        {ReferenceTo("http://localhost" + (m_folder / "Thumbs.db").string(), ""), 42},
        {ReferenceTo("a%zz", ""), 31},
    };
    for (const auto& [reference, status] : cases) {
        SetResignedText(Replaced(text, "</Manifest>", reference + "</Manifest>"));
        EXPECT_EQ(Status(), status) << reference;
    }
}

} // namespace
} // namespace test
