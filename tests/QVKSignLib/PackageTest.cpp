/*
 * Gives the library's tests a controlled world and short ways to drive it. The mkdtemp replacement
 * records each folder the library makes under /tmp/qvksign and can refuse further ones. The
 * fixture builds a small folder with an empty roots file, and its destructor checks that the
 * recorded folders are gone and lifts the limit, because both are shared by the whole process. The
 * free functions call the verifier, run shell commands and cut or build signature text, from which
 * the fixture makes altered signatures.
 */
#include "PackageTest.h"

#include "Crypto.h"
#include "Text.h"

#include <mutex>
#include <optional>

namespace {

// Guards the folder list and the limit below while the library makes folders on several threads.
std::mutex s_mutex;
std::vector<std::string> s_tempFolders;
// How many more of the library's temporary folders may be made, when that is limited.
std::optional<int> s_allowedTempFolders;

} // namespace

// The linker's --wrap gives these two their names.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" char* __real_mkdtemp(char* pattern);

// Patterns of other callers go straight to the real function, so they are neither counted nor
// recorded.
extern "C" char* __wrap_mkdtemp(char* pattern)
{
    if (!std::string_view(pattern).starts_with("/tmp/qvksign"))
        return __real_mkdtemp(pattern);
    const std::lock_guard lock(s_mutex);
    // With a limit of 1 the first call compares 1 and stores 0, so it goes on; the second compares
    // 0 and is refused before a folder is made. Without a limit nothing is counted.
    if ((s_allowedTempFolders && (*s_allowedTempFolders)-- <= 0) || !__real_mkdtemp(pattern))
        return nullptr;
    // mkdtemp has filled in the pattern in place by now, so this is the folder's real name.
    s_tempFolders.emplace_back(pattern);
    return pattern;
}
// NOLINTEND(bugprone-reserved-identifier)

namespace test {

using QVKSignLibInternal::EncodeBase64;

Verdict Verify(const fs::path& package, const std::vector<fs::path>& certificates, int skipRevocation)
{
    // These pointers borrow from `certificates`, which outlives the call.
    std::vector<const char*> paths;
    paths.reserve(certificates.size());
    for (const fs::path& path : certificates)
        paths.push_back(path.c_str());
    // The results start at 77, so a test can tell a field that was never written from an answer of
    // -1, 0 or 1.
    QCertificateInfo info{nullptr, nullptr, nullptr, Verdict::kUntouched, Verdict::kUntouched, Verdict::kUntouched};
    const int status = QVKSign_verify(package.c_str(), paths.data(), paths.size(), &info, skipRevocation);
    // Copies the names into strings, so they outlive the release below.
    Verdict verdict{status,
                    info.subjectName,
                    info.commonName,
                    info.organizationalUnit,
                    info.osTrustResult,
                    info.revocationResult,
                    info.timestampResult};
    QVKSign_releaseCertificateData(&info);
    return verdict;
}

std::string Shell(const std::string& command, const Arguments& arguments)
{
    // The second "sh" becomes $0, which is why the arguments start at $1. With -e the first
    // failing command ends the script, but in a pipeline only the last command's status counts.
    Arguments line{"sh", "-ec", command, "sh"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const Outcome outcome = RunProgram(line);
    EXPECT_EQ(outcome.exitCode, 0) << command << "\n" << outcome.output;
    return outcome.output;
}

std::string Between(const std::string& text, const std::string& start, const std::string& end)
{
    // A missing start mark leaves an empty rest, so the one check for `end` reports that case too.
    const std::string_view rest = QVKSignLibInternal::After(text, start).value_or("");
    EXPECT_THAT(rest, HasSubstr(end)) << "after " << start;
    return std::string(QVKSignLibInternal::Before(rest, end));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t position = text.find(from);
    EXPECT_NE(position, text.npos) << from << " is not in " << text;
    // Only the first occurrence is replaced. Without one the text comes back unchanged, as
    // replace() would throw for npos.
    return position == text.npos ? text : text.replace(position, from.size(), to);
}

std::string CertificateElements(const std::vector<fs::path>& derFiles)
{
    std::string text;
    for (const fs::path& file : derFiles) {
        text += "<X509Certificate>" + QVKSignLibInternal::base64_string_format(EncodeBase64(ReadFile(file))) +
                "</X509Certificate>";
    }
    return text;
}

std::string Base64Digest(const std::string& bytes)
{
    return EncodeBase64(QVKSignLibInternal::Hash(EVP_sha256()).Add(bytes).Finish());
}

// The address goes in as given, so the caller must escape it first, for example a space as %20.
std::string ReferenceTo(const std::string& uri, const std::string& content)
{
    return "<Reference URI=\"" + uri + R"("><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>)" +
           "<DigestValue>" + Base64Digest(content) + "</DigestValue></Reference>";
}

std::map<fs::path, std::string> Snapshot(const fs::path& folder)
{
    std::map<fs::path, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // The entry is made before its kind is known, so folders and pipes appear too, with an
        // empty string.
        std::string& content = entries[entry.path().lexically_relative(folder)];
        // Links must be tested first, because is_regular_file() follows them and would record the
        // target's bytes.
        if (entry.is_symlink())
            content = "-> " + fs::read_symlink(entry).string();
        else if (entry.is_regular_file())
            content = ReadFile(entry);
    }
    return entries;
}

PackageTest::PackageTest()
{
    WriteFile(m_folder / "index.html", "genuine");
    WriteFile(m_folder / "js/main.js", "main");
    WriteFile(m_systemRoots, "");
}

PackageTest::~PackageTest()
{
    ExpectNoTempFolderLeft();
    s_allowedTempFolders.reset();
}

void PackageTest::ExpectNoTempFolderLeft()
{
    // Taking the list leaves it empty, so folders already checked are not checked again by the
    // destructor.
    for (const std::string& folder : std::exchange(s_tempFolders, {}))
        EXPECT_FALSE(fs::exists(folder)) << folder << " was left behind";
}

int PackageTest::Sign(const fs::path& pkcs12File, const char* password, const char* tsaUrl)
{
    return QVKSign_sign(m_folder.c_str(), m_package.c_str(), nullptr, pkcs12File.c_str(), password, tsaUrl);
}

// Needs a text whose KeyInfo matches the fixture's signer. The KeyInfo is cut out while xmlsec1
// signs and put back unchanged behind the new SignatureValue, so its certificates stay byte for
// byte as the test set them.
void PackageTest::SetResignedText(const std::string& text)
{
    const std::string keyInfo = "<KeyInfo>" + Between(text, "<KeyInfo>", "</KeyInfo>") + "</KeyInfo>";
    WriteFile(m_scratch / "unsigned.xml", Replaced(text, keyInfo, ""));
    const std::string result = Shell(R"(xmlsec1 --sign --ignore-manifests --privkey-pem "$1" "$2")",
                                     {m_signer.KeyFile(), m_scratch / "unsigned.xml"});
    SetSignatureText(Replaced(result, "</SignatureValue>", "</SignatureValue>" + keyInfo));
}

// Needs a folder that is already signed. Only the certificates change; the signature value stays
// as it was.
void PackageTest::SetChain(const std::vector<fs::path>& derFiles)
{
    const std::string text = SignatureText();
    SetSignatureText(Replaced(text, Between(text, "<X509Data>", "</X509Data>"), CertificateElements(derFiles)));
}

void PackageTest::TrustInSystem(const Identity& root)
{
    // The file is rewritten with its old content in front, so roots added earlier stay.
    WriteFile(m_systemRoots, ReadFile(m_systemRoots) + ReadFile(root.PemFile()));
}

void PackageTest::RefuseTempFolders(int allowed)
{
    s_allowedTempFolders = allowed;
}

} // namespace test
