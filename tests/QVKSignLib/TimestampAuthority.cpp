/*
 * Acts as a timestamp authority for the tests by running openssl ts. HTTP requests and BareToken
 * both end in Reply, which works through files with fixed names in one folder.
 */
#include "TimestampAuthority.h"

#include "PackageTest.h"
#include "Text.h"

namespace test {

TimestampAuthority::TimestampAuthority()
    : m_root(Identity::Authority("Time Root")),
      m_stamper("Time Stamper", {.issuer = &m_root, .extensions = "extendedKeyUsage = critical, timeStamping"}),
      m_server([this](const std::string& request) {
          // The query is the request's body, which starts 4 characters on, after the blank line.
          return HttpServer::Ok(Reply(request.substr(request.find("\r\n\r\n") + 4)));
      })
{
    WriteFile(m_folder / "serial", "01\n");
    WriteFile(m_folder / "tsa.cnf", "[tsa]\nserial = serial\nsigner_digest = sha256\ndefault_policy = 1.2.3.4\n"
                                    "digests = sha1\n");
}

std::string TimestampAuthority::BareToken(const std::string& data) const
{
    WriteFile(m_folder / "data", data);
    // -cert asks for the stamper's certificate to be included in the token.
    Shell(R"(cd "$1"; openssl ts -query -data data -sha1 -cert -out made)", {m_folder.Path()});
    return QVKSignLibInternal::EncodeBase64(Reply(ReadFile(m_folder / "made"), "-token_out"));
}

std::string TimestampAuthority::Reply(const std::string& query, const std::string& options) const
{
    WriteFile(m_folder / "query", query);
    // $4 is unquoted so that empty options vanish instead of becoming an empty argument.
    Shell(
        R"(cd "$1"; openssl ts -reply -config tsa.cnf -section tsa -signer "$2" -inkey "$3" -queryfile query -out reply $4)",
        {m_folder.Path(), m_stamper.PemFile(), m_stamper.KeyFile(), options});
    return ReadFile(m_folder / "reply");
}

} // namespace test
