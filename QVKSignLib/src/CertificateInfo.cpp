/*
 * Fills the caller's record of who signed a package and owns the memory of its three texts.
 * PresetTexts must come first, since it gives each text field an empty string that later code can
 * free. getCertificateInformation then replaces these strings with names of the first certificate
 * of the chain and sets the trust and revocation numbers. ReleaseTexts frees them at the end.
 */
#include "CertificateInfo.h"

#include "Revocation.h"
#include "Text.h"

#include <utility>

namespace QVKSignLibInternal {

namespace {

// Frees the old text, so `field` must be null or come from here. make_unique zeroes the array, and
// its one spare byte ends the text.
void Replace(char*& field, std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    text.copy(copy.get(), text.size());
    delete[] std::exchange(field, copy.release());
}

// A NUL is spelled out, or the caller would take what precedes it for the whole name.
std::string EntryValue(const X509_NAME_ENTRY* entry)
{
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
    const Owned<unsigned char> owner(utf8);
    return length > 0 ? ReplaceAll(View(utf8, length), {"\0", 1}, R"(\x00)") : std::string();
}

std::string JoinValues(const X509_NAME* name, int nid)
{
    // The search starts after index i, so -1 includes the first entry. Two common names "A" and
    // "B" give "A B", and none gives an empty text.
    std::string joined;
    for (int i = -1; (i = X509_NAME_get_index_by_NID(name, nid, i)) >= 0;)
        joined += (joined.empty() ? "" : " ") + EntryValue(X509_NAME_get_entry(name, i));
    return joined;
}

void readCertificateInfo(const X509* signer, QCertificateInfo& info)
{
    const X509_NAME* subject = X509_get_subject_name(signer);
    Replace(info.subjectName, OneLineName(subject));
    Replace(info.commonName, JoinValues(subject, NID_commonName));
    Replace(info.organizationalUnit, JoinValues(subject, NID_organizationalUnitName));
}

} // namespace

void PresetTexts(QCertificateInfo& info)
{
    info.subjectName = info.commonName = info.organizationalUnit = nullptr;
    for (char** field : {&info.subjectName, &info.commonName, &info.organizationalUnit})
        Replace(*field, "");
}

void ReleaseTexts(const QCertificateInfo& info)
{
    delete[] info.commonName;
    delete[] info.subjectName;
    delete[] info.organizationalUnit;
}

bool getCertificateInformation(const Certificates& chain, QCertificateInfo& info, time_t stampedTime,
                               bool skipRevocation)
{
    const Revocation revocation = skipRevocation ? Revocation::Unknown : checkIfRevoked(chain, stampedTime);
    readCertificateInfo(chain.front().get(), info);
    info.osTrustResult = checkIfOSTrusted(chain);
    info.revocationResult = static_cast<int32_t>(revocation);
    // By now the record is filled, even when the answer is false.
    return skipRevocation || revocation != Revocation::Unknown;
}

} // namespace QVKSignLibInternal
