/*
 * Tests the way from a folder to a signed package and checks the result with the library's own
 * verifier and with unzip and xmlsec1. Each test starts with the fixture's small folder, changes
 * it, and calls Sign, which writes m_package. The refusals are told apart by their status, and
 * many tests also check that no package is left behind. An existing output is refused, so loops
 * that sign successfully remove the package between rounds.
 */
#include "PackageTest.h"
#include "support/IgnoredChildren.h"

#include <sys/stat.h>

namespace test {
namespace {

using SignTest = PackageTest;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::StartsWith;

TEST_F(SignTest, CreateSignAndVerifyWithAwkwardNames)
{
    // Quotes, $(), brackets, stars and percent signs would change the path if it were ever read as
    // shell text, a pattern or an escaped address.
    const fs::path folder = m_scratch / "it's \"100%41\" $(é) [x]";
    const fs::path package = m_scratch / "out '*' %20 é.qvk";
    const fs::path identity = m_scratch / "my 'own' é.p12";
    // Each file holds its own name, so two files mixed up would show as a wrong digest. "100%41"
    // must not turn into "100A", and the two names that are not UTF-8 differ in one bad byte, so
    // they would collide if that byte were replaced.
    for (const char* name : {"a b/c'd\"e.txt", "100%41 #1?.txt", "é/日本.txt", "-x", "[a]*", "back\\slash", "v;1",
                             "new\nline", "not\xffutf8", "not\xfeutf8", "empty/mimetype", "META-INF/other"})
        WriteFile(folder / name, name);
    fs::create_directory(folder / "nothing here");
    fs::create_symlink("../100%41 #1?.txt", folder / "é/link");
    fs::create_symlink("a b", folder / "folder link");
    fs::create_symlink("not\xffutf8", folder / "odd link");

    ASSERT_EQ(QVKSign_createSelfSigned("US", "CA", "", "Example", "Unit", "Zoë", "", 2, "secret", identity.c_str()), 0);
    // Appending an empty path adds a trailing slash, which must make no difference here or in the
    // Verify call below.
    ASSERT_EQ(QVKSign_sign((folder / "").c_str(), package.c_str(), nullptr, identity.c_str(), "secret", nullptr), 0);
    const Verdict verdict = Verify(package);
    EXPECT_EQ(verdict.status, 0);
    // The subject line escapes the two UTF-8 bytes of ë, while the common name below keeps the
    // letter.
    EXPECT_EQ(verdict.subject, R"(/C=US/ST=CA/O=Example/OU=Unit/CN=Zo\xC3\xAB)");
    EXPECT_EQ(verdict.commonName, "Zoë");
    EXPECT_EQ(verdict.unit, "Unit");
    // The new identity is its own root and not in the system's, so trust is 0. Revocation is -1
    // because Verify skips that check by default.
    EXPECT_EQ(verdict.trust, 0);
    EXPECT_EQ(verdict.revocation, -1);
    EXPECT_EQ(verdict.timestamp, 0);

    SignFolder(folder);
    EXPECT_EQ(Verify(folder / "").status, 0);
}

TEST_F(SignTest, WritesThePackageFormat)
{
    // The system files of desktops are left out at any depth. Thumbs.db.old is a folder whose name
    // only begins like one of them, and its content is left out as well.
    WriteFile(m_folder / "x/a b é.txt", "");
    WriteFile(m_folder / "x/.DS_Store", "");
    WriteFile(m_folder / "Thumbs.db.old/inside", "");
    WriteFile(m_folder / "desktop.ini", "");
    fs::create_symlink("js", m_folder / "lib");
    ASSERT_EQ(Sign(), 0);

    const std::string names = Shell(R"(unzip -Z1 "$1")", {m_package});
    // The type must be the first entry of the archive and the signature the last.
    EXPECT_THAT(names, StartsWith("mimetype\n"));
    EXPECT_THAT(names, EndsWith("\nMETA-INF/signatures.xml\n"));
    EXPECT_THAT(names, Not(HasSubstr("desktop.ini")));
    EXPECT_EQ(Shell(R"(unzip -p "$1" mimetype)", {m_package}), "application/vnd.orvel.ulvo-xnf-package+zip");
    // The link is stored as a link, so its content is the target's name.
    EXPECT_EQ(Shell(R"(unzip -p "$1" lib)", {m_package}), "js");

    const std::string text = Shell(R"(unzip -p "$1" META-INF/signatures.xml)", {m_package});
    EXPECT_THAT(text, StartsWith("<signatures>\n<Signature xmlns="));
    EXPECT_THAT(text, EndsWith("</Object>\n</Signature>\n</signatures>"));
    EXPECT_THAT(text, HasSubstr(R"(Type="http://www.w3.org/2000/09/xmldsig#Manifest")"));
    const std::string manifest = Between(text, "<Manifest Id=\"PackageContents\">\n", "</Manifest>");
    EXPECT_THAT(manifest, StartsWith(ReferenceTo("mimetype", "application/vnd.orvel.ulvo-xnf-package+zip")));
    EXPECT_THAT(manifest, HasSubstr(ReferenceTo("x/a%20b%20%c3%a9.txt", "")));
    EXPECT_THAT(manifest, HasSubstr(ReferenceTo("js/main.js", "main")));
    // A file reached through a linked folder gets a reference of its own: the URI has the path
    // through the link, and the Id names the real file in brackets, followed by digits.
    EXPECT_THAT(manifest, ContainsRegex(R"(<Reference Id="\[js/main.js\][0-9]+" URI="lib/main.js">)"));
    // The signature file cannot be listed, as it would have to contain its own digest.
    EXPECT_THAT(manifest, Not(ContainsRegex("DS_Store|Thumbs|desktop|signatures|xmlns")));
}

TEST_F(SignTest, SignsAnEmptyFolder)
{
    fs::remove_all(m_folder);
    fs::create_directory(m_folder);
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(Verify(m_package).status, 0);
}

TEST_F(SignTest, XmlsecAcceptsTheSignature)
{
    WriteFile(m_folder / "a b é.txt", "text");
    fs::create_symlink("index.html", m_folder / "link");
    SignFolder(m_folder, m_signer);
    // The references are relative, so xmlsec1 has to run inside the folder.
    const std::string report = Shell(R"(cd "$1"; xmlsec1 --verify --trusted-pem "$2" META-INF/signatures.xml)",
                                     {m_folder, m_signer.PemFile()});
    // The five are index.html, js/main.js, the new file, the link and mimetype.
    EXPECT_THAT(report, HasSubstr("Manifests References (ok/all): 5/5"));
}

TEST_F(SignTest, LeavesTheFolderAsItWasFound)
{
    // The second round starts with a type and a signature file of the folder's own, which signing
    // must put back as they were.
    for (const bool signedBefore : {false, true}) {
        if (signedBefore) {
            WriteFile(m_folder / "mimetype", "earlier type");
            WriteFile(m_folder / "META-INF/signatures.xml", "earlier signature");
        }
        const auto before = Snapshot(m_folder);
        fs::remove(m_package);
        // The unusable timestamp address makes signing fail, and the folder must be whole after
        // that too.
        EXPECT_EQ(Sign(m_signer.Pkcs12File(), Identity::kPassword, "no address"), 36);
        EXPECT_EQ(Snapshot(m_folder), before);
        EXPECT_EQ(Sign(), 0);
        EXPECT_EQ(Snapshot(m_folder), before);
        EXPECT_EQ(Verify(m_package).status, 0);
    }
}

TEST_F(SignTest, NeverReplacesOrFollowsTheOutput)
{
    WriteFile(m_package, "precious");
    EXPECT_EQ(Sign(), 10);
    EXPECT_EQ(ReadFile(m_package), "precious");

    fs::remove(m_package);
    // The link's target does not exist, so fs::exists() would call the path free, yet writing
    // through it would create "elsewhere".
    fs::create_symlink("elsewhere", m_package);
    EXPECT_EQ(Sign(), 10);
    EXPECT_FALSE(fs::exists(m_scratch / "elsewhere"));

    EXPECT_EQ(QVKSign_sign(m_folder.c_str(), "/proc/a.qvk", nullptr, m_signer.Pkcs12File().c_str(), Identity::kPassword,
                           nullptr),
              10);
}

TEST_F(SignTest, RefusesPathsThatLeadNowhere)
{
    const fs::path identity = m_signer.Pkcs12File();
    const fs::path missing = m_scratch / "missing/file";
    EXPECT_EQ(QVKSign_sign(missing.c_str(), m_package.c_str(), nullptr, identity.c_str(), "", nullptr), 3);
    EXPECT_EQ(QVKSign_sign(m_folder.c_str(), missing.c_str(), nullptr, identity.c_str(), "", nullptr), 3);
    // Null for every argument must give the same status as a path that does not exist.
    EXPECT_EQ(QVKSign_sign(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(Sign(missing), 3);
}

TEST_F(SignTest, RefusesUnusableIdentities)
{
    const Identity root = Identity::Authority("Root");
    const Identity middle = Identity::Authority("Middle", &root);
    const Identity leaf("Leaf", {.issuer = &middle});
    // pack takes the output name first and hands the rest to openssl. key-only.p12 has no
    // certificate, no-root.p12 stops at the middle one, and reversed.p12 has the whole chain but
    // with the root before the middle.
    Shell(R"(cd "$1"; export P="$2"; pack() { name=$1; shift; openssl pkcs12 -export -passout env:P -out $name "$@"; }
             openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=EC -keyout ec.key -out ec.pem
             pack ec.p12 -inkey ec.key -in ec.pem
             pack key-only.p12 -inkey "$3" -nocerts
             pack no-root.p12 -inkey "$3" -in "$4" -certfile "$5"
             cat "$6" "$5" >reversed.pem; pack reversed.p12 -inkey "$3" -in "$4" -certfile reversed.pem)",
          {m_scratch.Path(), Identity::kPassword, leaf.KeyFile(), leaf.PemFile(), middle.PemFile(), root.PemFile()});

    // Days count from today, so the first identity ran out yesterday and the second starts
    // tomorrow.
    EXPECT_EQ(Sign(Identity("Expired", {.firstDay = -2, .lastDay = -1}).Pkcs12File()), 24);
    EXPECT_EQ(Sign(Identity("Early", {.firstDay = 1}).Pkcs12File()), 24);
    EXPECT_EQ(Sign(m_scratch.Path()), 25);
    EXPECT_EQ(Sign(leaf.PemFile()), 26);
    EXPECT_EQ(Sign(m_scratch / "key-only.p12"), 26);
    EXPECT_EQ(Sign(leaf.Pkcs12File(), "wrong"), 27);
    EXPECT_EQ(Sign(m_scratch / "ec.p12"), 28);
    EXPECT_EQ(Sign(m_scratch / "no-root.p12"), 29);
    // A complete chain in the wrong order is refused with the same status as one without its root.
    EXPECT_EQ(Sign(m_scratch / "reversed.p12"), 29);
    EXPECT_FALSE(fs::exists(m_package));
}

TEST_F(SignTest, ReadsTheAesAndRc2FilesOfOpenssl)
{
    // The two options make openssl encrypt the file with AES or with its older ciphers, and both
    // kinds must be readable.
    for (const char* option : {"-aes256", "-legacy"}) {
        Shell(R"(openssl pkcs12 -export $1 -inkey "$2" -in "$3" -passout pass:secret -out "$4")",
              {option, m_signer.KeyFile(), m_signer.PemFile(), m_scratch / "made.p12"});
        EXPECT_EQ(Sign(m_scratch / "made.p12", "secret"), 0) << option;
        fs::remove(m_package);
    }
}

TEST_F(SignTest, RefusesLinksThatAPackageCannotKeep)
{
    WriteFile(m_scratch / "extension-2/secret", "");
    WriteFile(m_folder / ".DS_Store", "");
    // "extension-2" begins with the signed folder's name, so comparing paths as plain text would
    // take it for inside. Absolute targets give 15 when they lead into the folder or nowhere, but
    // 14 when they exist outside. The last two resolve on disk, but one file is left out of the
    // package and the other path works only while the folder keeps its name.
    const std::pair<fs::path, int> cases[] = {
        {"../extension-2/secret", 14},
        {m_scratch / "extension-2", 14},
        {"missing", 14},
        {"link", 14},
        {".", 14},
        {m_folder / "index.html", 15},
        {"/missing", 15},
        {".DS_Store", 21},
        {"../extension/index.html", 21},
    };
    for (const auto& [target, status] : cases) {
        fs::create_symlink(target, m_folder / "link");
        EXPECT_EQ(Sign(), status) << target;
        EXPECT_FALSE(fs::exists(m_package));
        // The next round needs the name again, and the target "link" has to point at itself.
        fs::remove(m_folder / "link");
    }
}

TEST_F(SignTest, NeverOpensAPipe)
{
    // Opening a pipe waits for a writer, so a mistake here would hang the test. The other two
    // names belong to a file that signing writes itself and one that it leaves out, and both must
    // still be refused.
    for (const char* name : {"pipe", "mimetype", "Thumbs.db"}) {
        ASSERT_EQ(mkfifo((m_folder / name).c_str(), 0600), 0);
        EXPECT_EQ(Sign(), 11) << name;
        fs::remove(m_folder / name);
    }
}

TEST_F(SignTest, FailsWhenTheZipToolOrItsShellDoes)
{
    // The folder goes in front of PATH, so the script below is found before the real zip.
    const ScopedVariable path("PATH", (m_scratch / "bin").string() + ":" + getenv("PATH"));
    // The scripts report a failure, claim success without making an archive, and kill the shell
    // that started them.
    for (const char* script : {"exit 1", "exit 0", "kill -9 $PPID"}) {
        WriteFile(m_scratch / "bin/zip", std::string("#!/bin/sh\n") + script);
        fs::permissions(m_scratch / "bin/zip", fs::perms::owner_all);
        EXPECT_EQ(Sign(), 21) << script;
        // When a host ignores SIGCHLD, the exit status of a child is lost, so the failure has to
        // be noticed another way.
        const IgnoredChildren ignored;
        EXPECT_EQ(Sign(), 21) << script << " in a host that ignores its children";
        EXPECT_FALSE(fs::exists(m_package));
    }
}

TEST_F(SignTest, AnArchiveThatCannotBeCheckedIsNotMade)
{
    // The first temporary folder is granted and the second refused, so signing gets under way
    // before it fails.
    RefuseTempFolders(1);
    EXPECT_EQ(Sign(), 21);
    EXPECT_FALSE(fs::exists(m_package));
}

} // namespace
} // namespace test
