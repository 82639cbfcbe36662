/*
 * Signs packages with a stamp from a local authority or from servers that fail, then reads the
 * timestamp result of the verification. Signing refuses a stamp that no root of the system vouches
 * for, so tests that want one call TrustInSystem first. They take the stamp out of the signature
 * text, then swap it, the roots or the chain to see how the result moves. The last test needs no
 * server and converts ASN.1 times directly.
 */
#include "Timestamp.h"
#include "Failure.h"
#include "PackageTest.h"
#include "TimestampAuthority.h"

namespace test {
namespace {

namespace internal = QVKSignLibInternal;
using namespace std::chrono_literals;

class TimestampTest : public PackageTest {
protected:
    int SignWith(const std::string& url) { return Sign(m_signer.Pkcs12File(), Identity::kPassword, url.c_str()); }
    // Starts after the line feed behind the opening tag, so the result is the bare base64 with the
    // breaks between its lines.
    std::string Stamp() const { return Between(SignatureText(), "EncapsulatedTimeStamp>\n", "</xades:"); }

    const TimestampAuthority m_authority;
};

TEST_F(TimestampTest, StampsWithARealAuthority)
{
    TrustInSystem(m_authority.Root());
    // Brackets are ranges to curl and `$(x)` and the quote are special to a shell, so the request
    // line that the server recorded shows whether each came through unaltered.
    SignFolder(m_folder, m_signer, m_authority.Server().Url("/it's?a=[1-2]&b=$(x)"));
    EXPECT_EQ(Verify(m_folder).timestamp, 1);
    EXPECT_THAT(m_authority.Server().Requests(),
                testing::ElementsAre(AllOf(testing::StartsWith("POST /it's?a=[1-2]&b=$(x) "),
                                           HasSubstr("Content-Type: application/timestamp-query\r\n"))));
    // Full lines of 64 characters, then at most one shorter: 132 characters make lines of 64, 64
    // and 4.
    EXPECT_THAT(Stamp(), testing::MatchesRegex("([^\n]{64}\n)+([^\n]{1,63}\n)?"));

    const std::string value = Between(SignatureText(), "Id=\"PackageSignatureValue\">", "</SignatureValue>");
    // The stamp covers the SignatureValue element with its namespace written out and without line
    // feeds, so those bytes are rebuilt here. Without `-token_in`, openssl expects a whole
    // response and not a bare token.
    Shell(R"(cd "$1"; printf %s "$2" | base64 -d >reply; printf %s "$3" | tr -d '\n' >data
             openssl ts -verify -in reply -data data -CAfile "$4")",
          {m_scratch.Path(), Stamp(),
           R"(<SignatureValue xmlns="http://www.w3.org/2000/09/xmldsig#" Id="PackageSignatureValue">)" + value +
               "</SignatureValue>",
           m_authority.Root().PemFile()});
}

TEST_F(TimestampTest, ABadStampShowsInTheRecordAndNotInTheStatus)
{
    const auto expect = [&](int result, const std::vector<fs::path>& certificates = {}) {
        const Verdict verdict = Verify(m_folder, certificates);
        EXPECT_EQ(verdict.status, 0);
        EXPECT_EQ(verdict.timestamp, result);
    };
    TrustInSystem(m_authority.Root());
    // This stamp is well formed and from the trusted authority but covers another signature, which
    // gives 4. "AAAA" is base64 for three zero bytes and no stamp at all, which gives 3.
    SignFolder(m_folder, Identity("Other"), m_authority.Url());
    const std::string foreignStamp = Stamp();
    SignFolder(m_folder, m_signer, m_authority.Url());
    const std::string text = SignatureText();
    const std::string stamp = Stamp();

    SetSignatureText(Replaced(text, stamp, foreignStamp));
    expect(4);
    SetSignatureText(Replaced(text, stamp, "AAAA"));
    expect(3);

    SetSignatureText(text);
    // Without its root the genuine stamp is worth no more than the foreign one, until the caller
    // passes that root as a certificate.
    WriteFile(m_systemRoots, "");
    expect(4);
    expect(1, {m_signer.DerFile(), m_authority.Root().DerFile()});

    TrustInSystem(m_authority.Root());
    // The same key in a certificate that ended a day ago: the signature still holds, but the stamp
    // was made after the end.
    Shell(R"(openssl x509 -in "$1" -key "$2" -days -1 -outform der -out "$3")",
          {m_signer.PemFile(), m_signer.KeyFile(), m_scratch / "expired.der"});
    SetChain({m_scratch / "expired.der"});
    expect(2);
}

TEST_F(TimestampTest, NoPackageIsWrittenWithoutAGoodStamp)
{
    // A reply that is no stamp gives 35, no reply at all 36.
    const HttpServer errorPage([](auto) { return "HTTP/1.0 500 Sorry\r\n\r\n<html/>"; });
    const HttpServer hangsUp([](auto) { return ""; });
    EXPECT_EQ(SignWith(m_authority.Url()), 35) << "no root of the system vouches for it";
    EXPECT_EQ(SignWith(errorPage.Url()), 35);
    EXPECT_EQ(SignWith(hangsUp.Url()), 36);
    EXPECT_EQ(SignWith(kDeadUrl), 36);
    // Each would mean something to curl: an option, a local file, a host whose scheme it would
    // guess.
    for (const std::string& url :
         {std::string("--version"), "file://" + m_signer.PemFile().string(), m_authority.Server().Host()})
        EXPECT_EQ(SignWith(url), 36) << url;

    WriteFile(m_scratch / "bin/curl", "#!/bin/sh\n");
    fs::permissions(m_scratch / "bin/curl", fs::perms::owner_all);
    // Put first in the path, the script is found before the real curl. It exits with 0 and writes
    // nothing.
    const ScopedVariable path("PATH", (m_scratch / "bin").string() + ":" + getenv("PATH"));
    EXPECT_EQ(SignWith(m_authority.Url()), 36) << "the tool succeeded but left no reply";
    EXPECT_FALSE(fs::exists(m_package));
}

TEST_F(TimestampTest, GivesUpOnASilentAuthority)
{
    // Signed without a stamp, only to have a text that can be stamped.
    SignFolder(m_folder, m_signer);
    const HttpServer silent;
    const internal::XmlLibraries xml;
    EXPECT_THAT([&] { internal::Timestamp::timestampDocument(SignatureText(), silent.Url(), 200ms); },
                testing::Throws<internal::Failure>(testing::Field(&internal::Failure::status, 36)));
}

TEST(Asn1ToTime, IsExactInEveryZone)
{
    constexpr int kShort = V_ASN1_UTCTIME;
    constexpr int kLong = V_ASN1_GENERALIZEDTIME;
    const auto convert = [](int type, std::string text) {
        const ASN1_TIME time{static_cast<int>(text.size()), type, internal::WritableBytes(text), 0};
        return internal::Timestamp::Asn1ToTime(&time);
    };
    // POSIX counts zones west of Greenwich as positive, so India is -(5 * 3600 + 30 * 60) =
    // -19800. Only the last zone has summer time.
    const std::pair<const char*, int> zones[] = {{"UTC0", 0}, {"IST-5:30", -19800}, {"EST5EDT,M3.2.0,M11.1.0", 18000}};
    for (const auto& [name, winterOffset] : zones) {
        const ScopedVariable zone("TZ", name);
        EXPECT_EQ(convert(kLong, "20120229123456Z"), 1330518896);
        // The fraction is dropped, and half past one at +0130 is the same midnight in UTC.
        EXPECT_EQ(convert(kLong, "20120701000000.75Z"), 1341100800);
        EXPECT_EQ(convert(kLong, "20120701013000+0130"), 1341100800);
        // Two digits from 50 on mean 19xx, those below 20xx. The end of 2049 no longer fits 32
        // signed bits.
        EXPECT_EQ(convert(kShort, "491231235959Z"), 2524607999);
        EXPECT_EQ(convert(kShort, "500101000000Z"), -631152000);
        // Without a zone the time is local: noon in New York is 17:00 UTC, 18000 seconds later
        // than noon there.
        EXPECT_EQ(convert(kShort, "1201011200"), 1325419200 + winterOffset);
    }
    // Month 13, month 0, an hour without minutes and a sign in place of a digit; 0 is the answer
    // to a text that is no time.
    for (const char* text : {"121301000000Z", "120001000000Z", "12010112Z", "12-1011200Z"})
        EXPECT_EQ(convert(kShort, text), 0) << text;
}

} // namespace
} // namespace test
