#pragma once

#include "Http.h"
#include "SignatureFile.h"

#include <ctime>

// RFC 3161 time stamps over the signature value, kept in an unsigned XAdES block.
namespace QVKSignLibInternal::Timestamp {

// The numbers are those of QCertificateInfo.
enum class Result { None = 0, Valid = 1, OutsideValidity = 2, Undecodable = 3, Unverified = 4 };

struct Stamp {
    Result result = Result::None;
    // Seconds since 1970; 0 unless the stamp verified.
    time_t time = 0;
};

// Answers the text of a finished signature file with a stamp from the authority at `url`, which a root of the system
// must vouch for.
std::string timestampDocument(const std::string& text, std::string_view url,
                              TimeLimit limit = std::chrono::seconds(60));

// `document` is the serialised signature file.
bool isTimestamped(std::string_view document);

// The authority must be vouched for by a root of the system or one of the extra certificates.
Stamp validateTimestamp(const SignatureFile& file, bool legacySignature, const Certificates& extraTrustedCertificates);

// Seconds since 1970, or 0 for a time that cannot be read. A time without a zone is local.
time_t Asn1ToTime(const ASN1_TIME* time);

} // namespace QVKSignLibInternal::Timestamp
