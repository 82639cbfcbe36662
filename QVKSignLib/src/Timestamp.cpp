/*
 * Stamps a finished signature file and checks stamps found in one. For stamping, the signature
 * value is wrapped in a fixed SignatureValue element, hashed with SHA-1, sent as a DER request,
 * and the reply is spliced into the text as base64. The stamped text must then pass
 * validateTimestamp before it is returned. Validation decodes the block as a bare token or a full
 * response, rebuilds the hash that fits that form, and compares the verified time with the
 * validity of the signing certificate. Both directions share RequestBody, Imprint and the two
 * tags, so a change to one of these affects stamps already made.
 */
#include "Timestamp.h"

#include "Failure.h"
#include "Text.h"

#include <charconv>

namespace QVKSignLibInternal::Timestamp {

namespace {

constexpr std::string_view kStampStart = "<xades:EncapsulatedTimeStamp>";
constexpr std::string_view kStampEnd = "</xades:EncapsulatedTimeStamp>";

// Ends with a line break after the opening tag, as the closing block ends with one after its last
// tag, so the base64 text and the markup that follows start on lines of their own.
constexpr std::string_view kBlockStart = R"(<Object xmlns:xades="http://uri.etsi.org/01903/v1.1.1#" >
<xades:QualifyingProperties>
<xades:UnsignedProperties>
<xades:UnsignedSignatureProperties>
<xades:SignatureTimeStamp>
<xades:HashDataInfo uri="SignatureValue">
<Transforms>
<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
</Transforms>
</xades:HashDataInfo>
<xades:EncapsulatedTimeStamp>
)";

constexpr std::string_view kBlockEnd = R"(</xades:EncapsulatedTimeStamp>
</xades:SignatureTimeStamp>
</xades:UnsignedSignatureProperties>
</xades:UnsignedProperties>
</xades:QualifyingProperties>
</Object>
)";

// The text that an authority stamps.
std::string RequestBody(std::string_view signatureValue)
{
    // These exact bytes are hashed, so a changed space, quote or attribute order gives another
    // imprint. As in canonical XML, the namespace declaration stands before the Id attribute.
    return R"(<SignatureValue xmlns="http://www.w3.org/2000/09/xmldsig#" Id="PackageSignatureValue">)" +
           std::string(signatureValue) + "</SignatureValue>";
}

std::string constructTimestampRequestBody(const SignatureFile& file)
{
    // Full responses are stamped over the extracted value, unlike bare tokens, which take the
    // spelling of the raw text.
    return RequestBody(file.extractSignatureValue());
}

// A bare token stamps the value as the file spells it, line breaks included. What a search of the raw text finds must
// be the value that was verified, or any old stamp could be attached through a comment.
std::optional<std::string> readAndRepairTimestampRequestBody(const SignatureFile& file)
{
    // The tag is matched as the file writes it, without the xmlns that RequestBody adds. A missing
    // tag leaves `rest` empty; the fallback text merely lets the next line run before the test of
    // `rest` ends the matter.
    const auto rest = After(file.RawText(), R"(<SignatureValue Id="PackageSignatureValue">)");
    const std::string_view value = Before(rest.value_or(""), "</SignatureValue>");
    if (!rest || unite_lines(value) != file.extractSignatureValue())
        return std::nullopt;
    // The value goes in with its line breaks; the joined form served for the comparison alone.
    return RequestBody(value);
}

std::string Imprint(std::string_view requestBody)
{
    // Used for requests and for checks alike. SetImprint declares SHA-1 to the authority, so the
    // algorithm must be changed in both places together.
    return Hash(EVP_sha1()).Add(requestBody).Finish();
}

void SetImprint(TS_REQ* request, std::string digest)
{
    // OpenSSL's setters for the algorithm, the message and the imprint copy what they get. The
    // local objects therefore keep their ownership and are freed here on success as well as on
    // failure.
    const Owned<X509_ALGOR> algorithm(X509_ALGOR_new());
    const Owned<TS_MSG_IMPRINT> imprint(TS_MSG_IMPRINT_new());
    Require(algorithm && imprint && X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha1), V_ASN1_NULL, nullptr) &&
                TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get()) &&
                TS_MSG_IMPRINT_set_msg(imprint.get(), WritableBytes(digest), digest.size()) &&
                TS_REQ_set_msg_imprint(request, imprint.get()),
            QVKSIGN_ERROR_INIT, "Failed to set message imprint in timestamp request.");
}

void SetNonce(TS_REQ* request)
{
    // Draws 64 random bits, with no bit forced, so that two requests for the same signature
    // differ. The request stores a copy of the integer.
    const Owned<BIGNUM> number(BN_new());
    Require(number && BN_rand(number.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), QVKSIGN_ERROR_INIT,
            "Failed to create nonce.");
    const Owned<ASN1_INTEGER> nonce(BN_to_ASN1_INTEGER(number.get(), nullptr));
    Require(nonce && TS_REQ_set_nonce(request, nonce.get()), QVKSIGN_ERROR_INIT, "Failed to set nonce.");
}

// The authority is asked to include its certificate, because validation has no other source for it.
std::string MakeRequest(const std::string& imprint)
{
    const Owned<TS_REQ> request(TS_REQ_new());
    // Version 1 is the one that RFC 3161 defines. The imprint and the nonce must be set before the
    // request is encoded below.
    Require(request && TS_REQ_set_version(request.get(), 1) && TS_REQ_set_cert_req(request.get(), 1),
            QVKSIGN_ERROR_INIT, "Failed to create timestamp request object.");
    SetImprint(request.get(), imprint);
    SetNonce(request.get());
    std::string der = ToDer(i2d_TS_REQ, request.get());
    Require(!der.empty(), QVKSIGN_ERROR_INIT, "Failed to parse timestamp request.");
    return der;
}

std::string sendReceiveTimestampReply(std::string_view request, std::string_view url, TimeLimit limit)
{
    return RequireValue(HttpPost(url, "application/timestamp-query", request, limit), QVKSIGN_ERROR_TIMESTAMP_SERVER);
}

std::string insertTimestampIntoSignature(const std::string& base64Lines, std::string text)
{
    // The search fixes the layout that can be stamped: both closing tags on adjacent lines, each
    // after a bare line feed. Inserting at `ending + 1` keeps that first line feed in front of the
    // block and puts the closing Signature tag right after it.
    const size_t ending = text.find("\n</Signature>\n</signatures>");
    Require(ending != text.npos, QVKSIGN_ERROR_INIT);
    return text.insert(ending + 1, std::string(kBlockStart).append(base64Lines).append(kBlockEnd));
}

std::string extractTimestampValue(std::string_view document)
{
    // A document without the opening tag is handled as if the text after it were empty. The line
    // breaks that the block adds around the base64 are taken out here.
    return unite_lines(Before(After(document, kStampStart).value_or(""), kStampEnd));
}

Owned<X509_STORE> MakeTrustStore(const Certificates& extras)
{
    Owned<X509_STORE> store(X509_STORE_new());
    Require(store != nullptr, QVKSIGN_ERROR_CRYPTO);
    // If the system roots cannot be had, the extra certificates alone can vouch for an authority.
    const Certificates roots = getSystemRootCertificates().value_or(Certificates());
    for (const Certificates* list : {&roots, &extras}) {
        // The store takes its own reference to each certificate, so it may outlive both lists.
        for (const Owned<X509>& certificate : *list)
            X509_STORE_add_cert(store.get(), certificate.get());
    }
    return store;
}

Owned<TS_VERIFY_CTX> MakeVerifier(const std::string& imprint, const Certificates& extras)
{
    Owned<TS_VERIFY_CTX> verifier(TS_VERIFY_CTX_new());
    // The verifier frees its imprint with OpenSSL's allocator, so it needs a copy made by that
    // allocator rather than the string's own buffer.
    Owned<unsigned char> copy(static_cast<unsigned char*>(OPENSSL_memdup(imprint.data(), imprint.size())));
    Require(verifier && copy, QVKSIGN_ERROR_CRYPTO);
    // The flags pick the checks: the imprint must equal the one given here, and the signature must
    // lead to a certificate in the store.
    TS_VERIFY_CTX_set_flags(verifier.get(), TS_VFY_VERSION | TS_VFY_IMPRINT | TS_VFY_SIGNER | TS_VFY_SIGNATURE);
    // From here on the verifier owns the copy and the store, hence the two calls of release().
    TS_VERIFY_CTX_set_imprint(verifier.get(), copy.release(), imprint.size());
    TS_VERIFY_CTX_set_store(verifier.get(), MakeTrustStore(extras).release());
    return verifier;
}

std::optional<time_t> VerifyResponse(TS_RESP* response, const SignatureFile& file, const Certificates& extras)
{
    if (TS_RESP_verify_response(MakeVerifier(Imprint(constructTimestampRequestBody(file)), extras).get(), response) !=
        1)
        return std::nullopt;
    // The time is read after the check has passed. The token info belongs to the response and must
    // not be freed here.
    return Asn1ToTime(TS_TST_INFO_get_time(TS_RESP_get_tst_info(response)));
}

// Bare tokens belong to the older form; in any other signature their time does not count.
std::optional<time_t> VerifyToken(PKCS7* token, const SignatureFile& file, bool legacy, const Certificates& extras)
{
    const auto body = readAndRepairTimestampRequestBody(file);
    if (!body || TS_RESP_verify_token(MakeVerifier(Imprint(*body), extras).get(), token) != 1)
        return std::nullopt;
    // The conversion makes a new object, which is owned here, unlike the info borrowed from a
    // response.
    const Owned<TS_TST_INFO> info(legacy ? PKCS7_to_TS_TST_INFO(token) : nullptr);
    // Zero is a value and not a failure: the token verified, but gives no time. For a certificate
    // that became valid after 1970, validateTimestamp then answers OutsideValidity instead of
    // Unverified.
    return info ? Asn1ToTime(TS_TST_INFO_get_time(info.get())) : 0;
}

bool IsValidAt(const X509* certificate, time_t time)
{
    // Both limits are inclusive. An end date that cannot be read counts as 0, so a later time
    // fails.
    return certificate && time >= Asn1ToTime(X509_get0_notBefore(certificate)) &&
           time <= Asn1ToTime(X509_get0_notAfter(certificate));
}

// Takes `digits` decimal digits off the front of the text.
bool TakeNumber(std::string_view& text, size_t digits, int& number)
{
    // The digits are checked first because from_chars would accept a minus sign or stop early. On
    // failure neither the text nor the number changes, which lets callers try optional parts.
    // Taking 2 digits from "2501" yields 25 and leaves "01".
    if (text.size() < digits || text.substr(0, digits).find_first_not_of("0123456789") != text.npos)
        return false;
    std::from_chars(text.data(), text.data() + digits, number);
    text.remove_prefix(digits);
    return true;
}

// `ending` is what follows the seconds: perhaps a fraction, then "Z", an offset or nothing.
time_t ApplyZone(tm fields, std::string_view ending)
{
    const size_t sign = ending.find_first_of("Z+-");
    if (sign == ending.npos) {
        // Without a zone the fields are local time, and -1 lets the C library decide whether
        // summer time applied.
        fields.tm_isdst = -1;
        return mktime(&fields);
    }
    std::string_view offset = ending.substr(sign + 1);
    int hours = 0;
    int minutes = 0;
    // After "Z" nothing is left to read and the offset stays 0; "+02" without minutes counts as
    // two hours.
    if (TakeNumber(offset, 2, hours))
        TakeNumber(offset, 2, minutes);
    // An offset east of Greenwich is subtracted: "+0130" gives -60 * 90, so 5400 seconds are taken
    // off.
    return timegm(&fields) + (ending[sign] == '-' ? 60 : -60) * (hours * 60 + minutes);
}

} // namespace

std::string timestampDocument(const std::string& text, std::string_view url, TimeLimit limit)
{
    const std::string request = MakeRequest(Imprint(constructTimestampRequestBody(SignatureFile(text))));
    const std::string reply = sendReceiveTimestampReply(request, url, limit);
    std::string stamped = insertTimestampIntoSignature(base64_string_format(EncodeBase64(reply)), text);
    // With the legacy flag off, a verified bare token has time 0 and normally fails here, so the
    // authority has to send a full response. A stamp outside the certificate's validity is refused
    // too.
    Require(validateTimestamp(SignatureFile(stamped), false, {}).result == Result::Valid,
            QVKSIGN_ERROR_TIMESTAMP_INVALID);
    return stamped;
}

bool isTimestamped(std::string_view document)
{
    return Contains(document, kStampStart);
}

Stamp validateTimestamp(const SignatureFile& file, bool legacySignature, const Certificates& extraTrustedCertificates)
{
    // The last line of this function reads the first certificate, so an empty chain must leave
    // here.
    if (file.Chain().empty())
        return {Result::Unverified};
    const std::string der = base64_decodestring(extractTimestampValue(file.Serialize()));

    std::optional<time_t> time;
    // The order of the two attempts does not matter for valid data: a token starts with an object
    // identifier and a response with a status sequence, so the same bytes do not decode as both.
    if (const auto token = FromDer(d2i_PKCS7, der))
        time = VerifyToken(token.get(), file, legacySignature, extraTrustedCertificates);
    else if (const auto response = FromDer(d2i_TS_RESP, der))
        time = VerifyResponse(response.get(), file, extraTrustedCertificates);
    else
        return {Result::Undecodable};

    if (!time)
        return {Result::Unverified};
    return {IsValidAt(file.Chain().front().get(), *time) ? Result::Valid : Result::OutsideValidity, *time};
}

time_t Asn1ToTime(const ASN1_TIME* time)
{
    const int type = time ? ASN1_STRING_type(time) : V_ASN1_UNDEF;
    if (type != V_ASN1_UTCTIME && type != V_ASN1_GENERALIZEDTIME)
        return 0;

    std::string_view text = View(time);
    int year = 0;
    int month = 0;
    tm fields{};
    // A UTCTime has a year of two digits, a GeneralizedTime one of four. The month is checked
    // because it is used shifted by one; the other fields need only be digits.
    if (!TakeNumber(text, type == V_ASN1_UTCTIME ? 2 : 4, year) || !TakeNumber(text, 2, month) ||
        !TakeNumber(text, 2, fields.tm_mday) || !TakeNumber(text, 2, fields.tm_hour) ||
        !TakeNumber(text, 2, fields.tm_min) || month < 1 || month > 12)
        return 0;
    // Seconds may be absent and then stay 0, so the result is not looked at.
    TakeNumber(text, 2, fields.tm_sec);

    // Two-digit years turn at 50: 49 becomes 2049 and 50 becomes 1950. For "250131120000Z" the
    // year is 2025, so tm_year is 125 and tm_mon 0.
    if (type == V_ASN1_UTCTIME)
        year += year < 50 ? 2000 : 1900;
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    return ApplyZone(fields, text);
}

} // namespace QVKSignLibInternal::Timestamp
