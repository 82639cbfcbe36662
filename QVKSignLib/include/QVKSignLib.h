// Signs extension packages and verifies them. This header is C11 and C++.
//
// The functions need no set-up. They may be called on any thread, do all their work on it, and run one at a time: a
// call waits for one that another thread has begun. Texts are UTF-8 and are only read during the call. A path may be
// relative to the current folder, or begin with "~" for $HOME. Nothing is logged: the status is the whole report.

#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What every function answers.
typedef enum QVKSIGN_STATUS {
    QVKSIGN_OK = 0,
    QVKSIGN_ERROR_INIT = 1,         // A library cannot be started, or a time-stamp request cannot be made.
    QVKSIGN_ERROR_INVALID_PATH = 3, // A path is NULL or leads nowhere.

    QVKSIGN_ERROR_FILE_CREATE = 10,      // The output exists already or cannot be written.
    QVKSIGN_ERROR_FILE_READ = 11,        // An entry of the folder is unreadable, or no file, folder or link.
    QVKSIGN_ERROR_TEMP_DIR = 13,         // A temporary folder cannot be made.
    QVKSIGN_ERROR_SYMLINK_OUTSIDE = 14,  // A link leads out of the folder, nowhere, or in a circle.
    QVKSIGN_ERROR_SYMLINK_ABSOLUTE = 15, // A link has an absolute target.

    QVKSIGN_ERROR_UNZIP = 20,              // The archive is damaged or unsafe to extract.
    QVKSIGN_ERROR_ZIP = 21,                // The archive cannot be made.
    QVKSIGN_ERROR_CERT_NOT_VALID_NOW = 24, // The signer's certificate has expired or is not valid yet.
    QVKSIGN_ERROR_P12_OPEN = 25,           // The PKCS#12 file cannot be opened.
    QVKSIGN_ERROR_CERT_READ = 26,          // A certificate or the PKCS#12 file does not decode.
    QVKSIGN_ERROR_P12_PARSE = 27,          // The password does not open the PKCS#12 file.
    QVKSIGN_ERROR_NOT_RSA_KEY = 28,
    QVKSIGN_ERROR_CHAIN_INVALID = 29, // The certificates do not run from the signer to a self-issued root.

    QVKSIGN_ERROR_NO_SIGNATURE_FILE = 30,
    QVKSIGN_ERROR_PARSE = 31,         // The signature file is malformed, has a DOCTYPE, or holds a malformed URL.
    QVKSIGN_ERROR_BAD_STRUCTURE = 32, // The signature file has a wrong root or a forbidden element.
    QVKSIGN_ERROR_NO_SIGNATURE_ELEMENT = 33,
    QVKSIGN_ERROR_TIMESTAMP_INVALID = 35, // The authority's reply does not verify.
    QVKSIGN_ERROR_TIMESTAMP_SERVER = 36,  // The authority gave no reply.

    QVKSIGN_ERROR_SIGNING = 41,
    QVKSIGN_ERROR_VERIFYING = 42, // The signature cannot be processed, or names a file that the package lacks.
    QVKSIGN_ERROR_CRYPTO = 43,
    QVKSIGN_ERROR_NETWORK = 44,

    QVKSIGN_ERROR_SIGNATURE_INVALID = 50, // The package is not what was signed.
    QVKSIGN_ERROR_CHAIN_NOT_TRUSTED = 51, // It is intact, but none of the given certificates vouches for the signer.
    QVKSIGN_ERROR_CRL_UNAVAILABLE = 52,   // It is intact, but a revocation list cannot be had.

    QVKSIGN_ERROR_KEYGEN = 61,
    QVKSIGN_ERROR_CERT_REQUEST = 62, // A value of the subject is refused.
    QVKSIGN_ERROR_SERIAL = 63,
    QVKSIGN_ERROR_CERT_FIELDS = 64,
    QVKSIGN_ERROR_CERT_SIGN = 65,
    QVKSIGN_ERROR_PKCS12_CREATE = 66
} QVKSIGN_STATUS;

// Who signed a package. The caller owns the record and zeroes it; the three texts belong to the library until
// QVKSign_releaseCertificateData. Anyone can put any name into a certificate: believe the names only when
// osTrustResult is 1, or when QVKSign_verify was given certificates and answered QVKSIGN_OK.
typedef struct QCertificateInfo {
    char* subjectName;        // As in "/C=US/O=Example/CN=Example".
    char* commonName;         // Several are joined by a blank.
    char* organizationalUnit; // Likewise.

    // 1: a root of the system vouches for the signer. 0: none does. -1: the roots cannot be read.
    int32_t osTrustResult;
    // 1: a certificate of the chain is revoked. 0: none is. -1: not checked, or a list cannot be had.
    int32_t revocationResult;
    // 0: no time stamp. 1: valid. 2: valid, but outside the signer's validity. 3: unreadable. 4: does not verify.
    int32_t timestampResult;
} QCertificateInfo;

static_assert(sizeof(QVKSIGN_STATUS) == sizeof(int32_t), "QVKSIGN_STATUS layout");
static_assert(offsetof(QCertificateInfo, subjectName) == 0, "QCertificateInfo layout");
static_assert(offsetof(QCertificateInfo, commonName) == 8, "QCertificateInfo layout");
static_assert(offsetof(QCertificateInfo, organizationalUnit) == 16, "QCertificateInfo layout");
static_assert(offsetof(QCertificateInfo, osTrustResult) == 24, "QCertificateInfo layout");
static_assert(offsetof(QCertificateInfo, revocationResult) == 28, "QCertificateInfo layout");
static_assert(offsetof(QCertificateInfo, timestampResult) == 32, "QCertificateInfo layout");
static_assert(sizeof(QCertificateInfo) == 40, "QCertificateInfo layout");

// Checks that `package`, an archive or the folder extracted from one, is exactly what was signed. It is never changed.
//
// `userCertPaths` may be NULL. Otherwise its first `userCertCount` entries name DER certificates, one of which must be
// the signer's or vouch for it.
//
// `info` may be NULL. Otherwise its texts are set whatever the outcome, without freeing what they held, so release
// it after every call; they are empty, and the numbers untouched, unless the package is intact. A revoked certificate
// or a bad time stamp shows only there, never in the status. Filling it downloads revocation lists unless
// `skipRevocation` is 1.
int QVKSign_verify(const char* package, const char** userCertPaths, int userCertCount, QCertificateInfo* info,
                   int skipRevocation);

// Signs `inputFolder`, which is only read, into the new archive `outputPackage`, with the RSA key and the certificates
// of a PKCS#12 file. `reserved` is ignored. `tsaUrl` is the http or https address of an RFC 3161 time-stamp authority,
// or NULL for no time stamp. Nothing is ever overwritten, and a failure leaves no file.
int QVKSign_sign(const char* inputFolder, const char* outputPackage, const void* reserved, const char* p12Path,
                 const char* p12Password, const char* tsaUrl);

// Makes an RSA key and a self-signed certificate, valid for `days` from now, in the new PKCS#12 file `outputPath`,
// which only its owner can read. Empty values are left out of the subject; `commonName` or `email` must be given, and
// so must `password`. Nothing is ever overwritten, and a failure leaves no file.
int QVKSign_createSelfSigned(const char* country, const char* state, const char* locality, const char* organization,
                             const char* organizationalUnit, const char* commonName, const char* email, int days,
                             const char* password, const char* outputPath);

// Frees the three texts of `info`, which may be NULL. The fields are not reset: call it once per verification.
int QVKSign_releaseCertificateData(QCertificateInfo* info);

#ifdef __cplusplus
}
#endif
