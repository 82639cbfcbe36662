/*
 * Tests how a certificate chain is checked against revocation lists. Publish makes a list with the
 * openssl tool and Serve stores a whole HTTP reply as a file, which the local server reads anew
 * for each request, so a test can change the answer between two calls. Some tests go through
 * Verify on a signed folder; others use Check, which hands the chain, cache, stamped time and time
 * limit straight to the internal function. The last test parses a listing without any server.
 */
#include "Revocation.h"
#include "PackageTest.h"
#include "TimestampAuthority.h"

namespace test {
namespace {

namespace internal = QVKSignLibInternal;
using internal::Revocation;
using namespace std::chrono_literals;

// This and the number below are the same instant, 1 January 2020 at 00:00:30 UTC, once in the form
// openssl's index takes and once in seconds since 1970.
constexpr char kLongAgo[] = "200101000030Z";
constexpr time_t kLongAgoInSeconds = 1577836830;
// Two-digit years up to 49 count as 20xx, so this is 1 January 2049.
constexpr char kFarAhead[] = "490101000000Z";

class RevocationTest : public PackageTest {
protected:
    static std::string PointsAt(const std::string& url) { return "crlDistributionPoints = URI:" + url; }

    // The tool prints a line such as serial=0A1B. The digits are put in lower case because the
    // revocation map has its keys that way.
    static std::string Serial(const Identity& identity)
    {
        return Between(Shell(R"(openssl x509 -noout -serial -in "$1" | tr A-F a-f)", {identity.PemFile()}), "=", "\n");
    }

    // Serves a list by `issuer`, made with the openssl tool, that revokes the leaf at `date`, if there is one.
    void Publish(const Identity& issuer, const char* date = nullptr, const std::string& path = "/root.crl")
    {
        const TempFolder folder;
        // One line of openssl's index: R for revoked, the expiry, the revocation date, the serial,
        // a file name and the subject, parted by tabs. Without a date the index is empty, which
        // gives a valid list that revokes nothing.
        WriteFile(folder / "index",
                  date ? "R\t491231000000Z\t" + std::string(date) + "\t" + Serial(m_leaf) + "\tx\t/CN=x\n" : "");
        WriteFile(folder / "ca.cnf", "[list]\ndatabase = index\ndefault_md = sha256\ndefault_crl_days = 1\n");
        Shell(R"(cd "$1"; openssl ca -gencrl -config ca.cnf -name list -cert "$2" -keyfile "$3" -out list.pem
                 openssl crl -in list.pem -outform der -out list.der)",
              {folder.Path(), issuer.PemFile(), issuer.KeyFile()});
        // The reply holds the list in DER form, converted from the PEM that openssl ca writes.
        Serve(HttpServer::Ok(ReadFile(folder / "list.der")), path);
    }

    void Serve(const std::string& reply, const std::string& path = "/root.crl")
    {
        // The path starts with a slash, so it is joined as text; as an absolute fs::path it would
        // replace the scratch folder.
        WriteFile(m_scratch / ("www" + path), reply);
    }

    // Takes DER files with the leaf first and each issuer after it.
    Revocation Check(const std::vector<fs::path>& files, time_t stampedTime, internal::RevocationMap cache = {},
                     internal::TimeLimit limit = 60s)
    {
        internal::Certificates chain;
        for (const fs::path& file : files)
            chain.push_back(internal::FromDer(d2i_X509, ReadFile(file)));
        return internal::checkCertificateChainRevocation(chain, std::move(cache), stampedTime, limit);
    }

    // The path stands between the first two spaces: "GET /root.crl HTTP/1.0" reads www/root.crl.
    // The server must be declared before the identities, whose extensions carry its address, and
    // the root before the leaf it issues.
    const HttpServer m_server{
        [this](const std::string& request) { return ReadFile(m_scratch / ("www" + Between(request, " ", " "))); }};
    const Identity m_root{"Root", {.extensions = "basicConstraints = CA:true\n" + PointsAt(m_server.Url("/root.crl"))}};
    // The bytes of a second name follow the address in the extension.
    const Identity m_leaf{"Leaf",
                          {.issuer = &m_root, .extensions = PointsAt(m_server.Url("/root.crl")) + ", URI:ldap://x/"}};
};

TEST_F(RevocationTest, AsksTheListServerOnce)
{
    SignFolder(m_folder, m_leaf);
    Publish(m_root);
    // 257 skips the check just as 1 does, while 2 runs it just as 0 does, so being nonzero is not
    // enough to skip.
    EXPECT_EQ(Verify(m_folder, {}, 257).revocation, -1);
    EXPECT_EQ(Verify(m_folder, {}, 2).revocation, 0);
    // Leaf and root both name this list, yet the two calls above must lead to a single request.
    EXPECT_THAT(m_server.Requests(), testing::ElementsAre("GET /root.crl HTTP/1.0\r\nHost: " + m_server.Host() +
                                                          "\r\nAccept: */*\r\nConnection: close\r\n\r\n"));

    // There is no timestamp to compare with, so being on the list counts as revoked even with a
    // date in 2049. The status stays 0; only the revocation field tells.
    Publish(m_root, kFarAhead);
    const Verdict verdict = Verify(m_folder, {}, 0);
    EXPECT_EQ(verdict.status, 0);
    EXPECT_EQ(verdict.revocation, 1);
}

TEST_F(RevocationTest, AStampFromBeforeTheRevocationKeepsThePackageGood)
{
    const TimestampAuthority authority;
    TrustInSystem(authority.Root());
    SignFolder(m_folder, m_leaf, authority.Url());
    // The stamp is made while the test runs, so it lies before 2049 and after 2020.
    Publish(m_root, kFarAhead);
    EXPECT_EQ(Verify(m_folder, {}, 0).revocation, 0);
    Publish(m_root, kLongAgo);
    EXPECT_EQ(Verify(m_folder, {}, 0).revocation, 1);

    const std::vector chain{m_leaf.DerFile(), m_root.DerFile()};
    // A stamp from the very second of the revocation still counts as before it; one second later
    // is too late.
    EXPECT_EQ(Check(chain, kLongAgoInSeconds), Revocation::NotRevoked);
    EXPECT_EQ(Check(chain, kLongAgoInSeconds + 1), Revocation::Revoked);
    // The served list alone would give NotRevoked for this stamp, but the cached entry says
    // revoked at second 1.
    EXPECT_EQ(Check(chain, kLongAgoInSeconds, {{Serial(m_leaf), 1}}), Revocation::Revoked) << "the cache comes first";
}

TEST_F(RevocationTest, AnythingButTheIssuersListIsAFailedDownload)
{
    SignFolder(m_folder, m_leaf);
    Publish(m_root);
    const std::string good = ReadFile(m_scratch / "www/root.crl");
    // Another authority also called Root, so the issuer's name fits and only the key differs.
    Publish(Identity::Authority("Root"));
    const std::string foreign = ReadFile(m_scratch / "www/root.crl");

    for (const std::string& reply :
         {foreign, HttpServer::Ok("<html/>"), Replaced(good, "200", "404"), Replaced(good, "HTTP", "ICY")}) {
        Serve(reply);
        const Verdict verdict = Verify(m_folder, {}, 0);
        EXPECT_EQ(verdict.status, 52);
        EXPECT_EQ(verdict.revocation, -1);
        EXPECT_EQ(verdict.commonName, "Leaf");
    }
    // A given certificate that is not in the chain is reported as 51, ahead of the failed
    // download's 52.
    EXPECT_EQ(Verify(m_folder, {m_signer.DerFile()}, 0).status, 51);
    // Without an info structure to fill, the same folder passes, though the last bad reply is
    // still being served.
    EXPECT_EQ(QVKSign_verify(m_folder.c_str(), nullptr, 0, nullptr, 0), 0);
}

TEST_F(RevocationTest, AListWithNowhereToGoIsAFailedDownload)
{
    SignFolder(m_folder, m_leaf);
    Publish(m_root);
    // Set after the folder is signed, so that it is the verification that finds no place for the
    // list.
    RefuseTempFolders();
    const Verdict verdict = Verify(m_folder, {}, 0);
    EXPECT_EQ(verdict.status, 52);
    EXPECT_EQ(verdict.revocation, -1);
    EXPECT_EQ(verdict.commonName, "Leaf");
}

TEST_F(RevocationTest, ASignerCannotPutItsRevocationOff)
{
    const Identity own("Own", {.extensions = PointsAt(m_server.Url("/own.crl"))});
    const fs::path crossSigned = m_scratch / "cross.der";
    // Makes a certificate with the root's name and key but issued by "Own", so the chain can run
    // from the leaf past the root to a certificate of the signer's making.
    Shell(R"(openssl x509 -in "$1" -clrext -CA "$2" -CAkey "$3" -set_serial 5 -outform der -out "$4")",
          {m_root.PemFile(), own.PemFile(), own.KeyFile(), crossSigned});
    Publish(m_root, kLongAgo);
    // This list names the leaf's serial too, but with a date in 2049. If it counted for the leaf,
    // a stamp just after the real revocation in 2020 would pass.
    Publish(own, kFarAhead, "/own.crl");
    EXPECT_EQ(Check({m_leaf.DerFile(), crossSigned, own.DerFile()}, kLongAgoInSeconds + 1), Revocation::Revoked);
}

TEST_F(RevocationTest, GivesUpOnASilentServer)
{
    const HttpServer silent;
    const Identity signer("Signer", {.extensions = PointsAt(silent.Url("/a")) + ", URI:" + silent.Url("/b")});
    // Running out of time must give Unknown, not NotRevoked, although no list was seen.
    EXPECT_EQ(Check({signer.DerFile()}, 0, {}, 200ms), Revocation::Unknown);
}

TEST(RevocationCache, ReadsTheListing)
{
    // The listing's times are compared with UTC seconds, so the zone is fixed for the test.
    const ScopedVariable zone("TZ", "UTC0");
    // Serial 99 stands before the first Version line and 55 has no Revoked Cert heading, so
    // neither may be read. "0A:1b 2C" becomes 0a1b2c, and 07 keeps its leading zero.
    const std::string listing =
        "Revoked Cert 0\nSerial number : 99\nRevocation time : 00:00:00 Jan 1, 2000\n"
        "1 certificates found\n"
        "Version : 2\n"
        "Revoked Cert 0:\n Serial number : 0A:1b 2C\n Revocation time   : 00:00:30 Jan 1, 2020\n"
        "Revoked Cert 1:\n Serial number : 07\n Revocation time   : 12:34:56 Feb 29, 2012\n"
        "Version : 2\nSerial number : 55\nRevocation time : 00:00:00 Jan 1, 2000\n"
        "2 CRLs found\n";
    EXPECT_EQ(internal::getCertificateRevocationLists(listing),
              (internal::RevocationMap{{"0a1b2c", kLongAgoInSeconds}, {"07", 1330518896}}));
}

} // namespace
} // namespace test
