/*
 * The C entry points of the library. Each of verify, sign and create runs its work inside Run,
 * which takes the lock, starts the libraries and turns whatever is thrown into a status, so that
 * work does not throw into the caller. Arguments are converted inside the work as well, and a bad
 * one gets a status in the same way. Releasing certificate data needs neither the lock nor the
 * libraries.
 */
#include "QVKSignLib.h"

#include "CertificateInfo.h"
#include "Crypto.h"
#include "Failure.h"
#include "SelfSignedCert.h"
#include "Sign.h"
#include "Text.h"
#include "Verify.h"
#include "Xml.h"

#include <mutex>
#include <xercesc/util/XMLNetAccessor.hpp>
#include <xercesc/util/XMLURL.hpp>
#include <xsec/enc/XSECCryptoException.hpp>
#include <xsec/framework/XSECException.hpp>

using namespace QVKSignLibInternal;

namespace {

// Starting and stopping the XML libraries is not thread safe.
std::mutex s_callMutex;

// Rethrows the exception being handled to sort it by type, so it may be called from a catch block
// only; elsewhere the bare throw ends the program.
Failure CurrentFailure(QVKSIGN_STATUS otherwise)
try {
    throw;
} catch (const Failure& failure) {
    return failure;
} catch (const XSECException& error) {
    return {otherwise, "An error occured during verifying operation\n   Message: " + ToUtf8(error.getMsg())};
} catch (const XSECCryptoException& error) {
    return {QVKSIGN_ERROR_CRYPTO,
            "A cryptographic error occured during signature operation\n   Message: " + std::string(error.getMsg())};
} catch (const xercesc::NetAccessorException&) {
    return {QVKSIGN_ERROR_NETWORK, "A network error occurred during verifying operation"};
} catch (const xercesc::MalformedURLException& error) {
    return {QVKSIGN_ERROR_PARSE, "A URL in the signature file is malformed: " + ToUtf8(error.getMessage())};
} catch (...) {
    return {otherwise};
}

// The frame of an entry point. `otherwise` is the status for an exception that has none of its own.
int Run(QVKSIGN_STATUS otherwise, const auto& work)
try {
    // Destruction runs in reverse: the XML libraries stop first, then the crypto scope ends, and
    // the lock is released last, so no other call can start them in between.
    const std::lock_guard lock(s_callMutex);
    const CryptoScope crypto;
    const XmlLibraries xml;
    // The inner handler exists so that the error text is read while the XML libraries still run.
    // The outer one is left with failures to lock or start, or in reporting itself.
    try {
        work();
        return QVKSIGN_OK;
    } catch (...) {
        const Failure failure = CurrentFailure(otherwise);
        debugError(failure.message);
        return failure.status;
    }
} catch (...) {
    return QVKSIGN_ERROR_INIT;
}

fs::path processArg(const char* argument)
{
    return argumentPathToCanonical(argument);
}

} // namespace

int QVKSign_verify(const char* package, const char** userCertPaths, int userCertCount, QCertificateInfo* info,
                   int skipRevocation)
try {
    // This happens before Run, so the texts are preset even when the libraries cannot start.
    if (info)
        PresetTexts(*info);
    // A null array or a count of zero or less means no certificates; without the test, -1 would
    // turn into a huge size.
    const size_t count = userCertPaths && userCertCount > 0 ? userCertCount : 0;
    return Run(QVKSIGN_ERROR_VERIFYING, [&] {
        // The low byte of the flag decides: 1 and 0x101 give true, 2 gives false.
        VerifyPackage({processArg(package), {userCertPaths, count}, info, (skipRevocation & 0xFF) == 1});
    });
} catch (const std::bad_alloc&) {
    return QVKSIGN_ERROR_INIT;
}

int QVKSign_sign(const char* inputFolder, const char* outputPackage, const void*, const char* p12Path,
                 const char* p12Password, const char* tsaUrl)
{
    return Run(QVKSIGN_ERROR_SIGNING, [&] {
        // A null tsaUrl means no address, whereas an empty string is still passed on as one.
        SignPackage({processArg(inputFolder), processArg(outputPackage), processArg(p12Path),
                     utf8ToPlatformChar(p12Password), tsaUrl ? std::optional<std::string>(tsaUrl) : std::nullopt});
    });
}

int QVKSign_createSelfSigned(const char* country, const char* state, const char* locality, const char* organization,
                             const char* organizationalUnit, const char* commonName, const char* email, int days,
                             const char* password, const char* outputPath)
{
    return Run(QVKSIGN_ERROR_PKCS12_CREATE, [&] {
        const auto text = utf8ToPlatformChar;
        // The subject fields are matched by position and share one type, so the compiler would not
        // notice two of them swapped.
        SelfSignedCert::generateCert({text(country), text(state), text(locality), text(organization),
                                      text(organizationalUnit), text(commonName), text(email)},
                                     days, text(password), processArg(outputPath));
    });
}

int QVKSign_releaseCertificateData(QCertificateInfo* info)
{
    if (info)
        ReleaseTexts(*info);
    return QVKSIGN_OK;
}
