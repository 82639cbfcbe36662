/*
 * Decides whether a certificate of a chain has been revoked, from two sources: the system's cached
 * lists, read from the text that a command prints, and the lists that the certificates name,
 * fetched over HTTP. Both end up as a map from serial number to revocation time, which is then
 * searched for the members of the chain. The serials must be written alike in both, as lower-case
 * hex without separators. If a named list cannot be had, the answer is Unknown.
 */
#include "Revocation.h"

#include "Failure.h"
#include "Shell.h"
#include "Text.h"
#include "Timestamp.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace QVKSignLibInternal {

namespace {

constexpr char kListingCommand[] = "/usr/bin/certtool y k=/var/db/crls/crlcache.db v";
constexpr std::chrono::seconds kDownloadLimit{30};

// The rest of the line after the first colon.
std::string ListedValue(std::string_view text)
{
    return std::string(Before(After(text, ":").value_or(""), "\n"));
}

std::string ListedSerial(std::string_view text)
{
    // For ": 0A:1B 2C" the value after the first colon is " 0A:1B 2C", and the result is "0a1b2c".
    std::string serial = ToLower(ListedValue(text));
    std::erase_if(serial, [](char c) { return Contains(": \t\r\v\f", {&c, 1}); });
    return serial;
}

time_t ListedTime(std::string_view text)
{
    // The colons of the time become blanks to suit the pattern, so "12:30:45" is read as "12 30
    // 45".
    std::istringstream stream(ReplaceAll(ListedValue(text), ":", " "));
    // Month names are read in English, whatever locale the host program has set.
    stream.imbue(std::locale::classic());
    tm fields{};
    stream >> std::get_time(&fields, " %H %M %S %b %d, %Y");
    return mktime(&fields);
}

void extractInfoFromCrl(std::string_view piece, RevocationMap& revoked)
{
    constexpr std::string_view kEntryLabel = "Revoked Cert ";
    // A piece without this label is a certificate or a list with no entries, and has nothing to
    // add.
    if (!Contains(piece, kEntryLabel))
        return;
    while (!piece.empty()) {
        const auto serial = After(piece, "Serial number");
        const auto time = After(piece, "Revocation time ");
        if (!serial || !time)
            return;
        revoked.emplace(ListedSerial(*serial), ListedTime(*time));
        // Goes on behind the label of the next entry. Without a further label the piece becomes
        // empty and the loop ends.
        piece = After(*serial, kEntryLabel).value_or("");
    }
}

std::string SerialText(const ASN1_INTEGER* serial)
{
    return digest_to_hex_string(View(serial));
}

std::vector<std::string> DistributionPoints(const X509* certificate)
{
    // The decoded extension is a new object that must be freed. It is null when the certificate
    // has none, and OpenSSL then gives a count of -1, so the loop does not run.
    const Owned<CRL_DIST_POINTS> points(
        static_cast<CRL_DIST_POINTS*>(X509_get_ext_d2i(certificate, NID_crl_distribution_points, nullptr, nullptr)));
    std::vector<std::string> urls;
    for (int i = 0; i < sk_DIST_POINT_num(points.get()); ++i) {
        const DIST_POINT_NAME* point = sk_DIST_POINT_value(points.get(), i)->distpoint;
        // Type 0 is a full name; the other kind, relative to the issuer, holds no address.
        const GENERAL_NAMES* names = point && point->type == 0 ? point->name.fullname : nullptr;
        for (int j = 0; j < sk_GENERAL_NAME_num(names); ++j) {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
            // The scheme is compared without regard to case, but the address is kept as written.
            // Other schemes, such as ldap or https, are passed over.
            if (name->type == GEN_URI && ToLower(View(name->d.ia5)).starts_with("http://"))
                urls.emplace_back(View(name->d.ia5));
        }
    }
    return urls;
}

RevocationMap extractSerialNumbersFromX509CRL(X509_CRL* list)
{
    RevocationMap revoked;
    const STACK_OF(X509_REVOKED)* entries = X509_CRL_get_REVOKED(list);
    for (int i = 0; i < sk_X509_REVOKED_num(entries); ++i) {
        const X509_REVOKED* entry = sk_X509_REVOKED_value(entries, i);
        revoked[SerialText(X509_REVOKED_get0_serialNumber(entry))] =
            Timestamp::Asn1ToTime(X509_REVOKED_get0_revocationDate(entry));
    }
    return revoked;
}

// Fetches lists under one deadline for the whole chain and gathers what they revoke. A list is
// kept by its address, since several certificates often name the same one.
class Downloads {
public:
    explicit Downloads(TimeLimit limit) : m_deadline(Clock::now() + limit) {}

    // False unless the address serves a list that `issuer` signed.
    bool Add(const std::string& url, const X509* issuer)
    {
        // The list stays owned by m_lists. Its signature is checked on each call, even for a list
        // already fetched, because the issuer may be another one.
        X509_CRL* list = downloadAndParseCRL(url);
        if (!list || X509_CRL_verify(list, X509_get0_pubkey(issuer)) != 1)
            return Refuse("Exception while getting CRL list from internet");

        // The earliest date counts, or a list of the signer's own making could put a revocation off.
        for (const auto& [serial, time] : extractSerialNumbersFromX509CRL(list)) {
            // emplace leaves a known serial alone and gives its entry, so with 200 known and 100
            // arriving, 100 remains.
            time_t& known = m_revoked.emplace(serial, time).first->second;
            known = std::min(known, time);
        }
        return true;
    }

    RevocationMap TakeRevoked() { return std::move(m_revoked); }

private:
    using Clock = std::chrono::steady_clock;

    X509_CRL* downloadAndParseCRL(const std::string& url)
    {
        // The empty entry goes in before the download, so an address that failed is not tried
        // again and keeps failing.
        const auto [entry, isNew] = m_lists.try_emplace(url);
        // Once the deadline has passed this is zero or negative, and HttpGet then gives nothing
        // without starting a download.
        const auto left = std::chrono::duration_cast<TimeLimit>(m_deadline - Clock::now());
        if (const auto body = isNew ? HttpGet(url, left) : std::nullopt)
            entry->second = FromDer(d2i_X509_CRL, *body);
        return entry->second.get();
    }

    Clock::time_point m_deadline;
    std::map<std::string, Owned<X509_CRL>> m_lists;
    RevocationMap m_revoked;
};

std::optional<RevocationMap> DownloadLists(const Certificates& chain, TimeLimit limit)
{
    Downloads downloads(limit);
    bool complete = true;
    for (size_t i = chain.size(); i-- > 0;) {
        // The chain runs from the signer upwards and its last member counts as its own issuer: of
        // three, 0 is checked against 1, and 1 and 2 against 2.
        const X509* issuer = chain[std::min(i + 1, chain.size() - 1)].get();
        for (const std::string& url : DistributionPoints(chain[i].get()))
            complete &= downloads.Add(url, issuer);
    }
    // One list that fails discards the whole result. A certificate that names no address does not
    // count as a failure.
    return complete ? std::optional(downloads.TakeRevoked()) : std::nullopt;
}

bool hasSerialAfterRevocation(const RevocationMap& revoked, const X509* certificate, time_t stampedTime)
{
    const auto entry = revoked.find(SerialText(X509_get0_serialNumber(certificate)));
    // A stamped time of 0 stands for none, and being listed is then enough. Otherwise the stamp
    // must be later: with a revocation at 1000, a stamp of 1000 still passes and 1001 does not.
    return entry != revoked.end() && (stampedTime == 0 || stampedTime > entry->second);
}

} // namespace

Revocation checkIfRevoked(const Certificates& chain, time_t stampedTime)
{
    RevocationMap cached = getCertificateRevocationLists(getOutputFromSystemCall(kListingCommand));
    return checkCertificateChainRevocation(chain, std::move(cached), stampedTime, kDownloadLimit);
}

Revocation checkCertificateChainRevocation(const Certificates& chain, RevocationMap revoked, time_t stampedTime,
                                           TimeLimit limit)
{
    if (!validateCertificateChain(chain))
        return Revocation::NotRevoked;
    auto downloaded = DownloadLists(chain, limit);
    if (!downloaded)
        return Revocation::Unknown;
    // merge leaves serials that are already present as they are, so the cached time stands where
    // both sources have one.
    revoked.merge(*downloaded);

    const auto isRevoked = [&](const Owned<X509>& member) {
        return hasSerialAfterRevocation(revoked, member.get(), stampedTime);
    };
    return std::ranges::any_of(chain, isRevoked) ? Revocation::Revoked : Revocation::NotRevoked;
}

RevocationMap getCertificateRevocationLists(std::string_view listing)
{
    // With both totals present, just the text between them is read, which skips the certificates
    // listed first. Otherwise the whole listing is searched.
    const auto afterCertificates = After(listing, " certificates found");
    if (afterCertificates && Contains(listing, " CRLs found"))
        listing = Before(*afterCertificates, " CRLs found");

    RevocationMap revoked;
    // Cuts the listing at the word "Version", so that the entries of one list are read apart from
    // the next. An empty listing gives an empty map.
    for (; !listing.empty(); listing = After(listing, "Version").value_or(""))
        extractInfoFromCrl(Before(listing, "Version"), revoked);
    return revoked;
}

} // namespace QVKSignLibInternal
