#include "QVKSignLib.h"
#include "Ratio.h"
#include "support/SignedPackage.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// As the verification service asks: with a record, so the system's roots are searched too.
void Verify(const test::TempFolder& folder)
{
    QCertificateInfo info{};
    const int status = QVKSign_verify(folder.Path().c_str(), nullptr, 0, &info, 1);
    QVKSign_releaseCertificateData(&info);
    if (status != QVKSIGN_OK)
        throw std::runtime_error("The package does not verify");
}

double RatioToPlainDigests()
{
    const test::TempFolder folder;
    for (int i = 0; i < 1000; ++i)
        test::WriteFile(folder / "files" / std::to_string(i), std::string(100 << 10, static_cast<char>(i)));
    test::SignFolder(folder.Path());

    const std::string command = "openssl dgst -sha256 " + (folder / "files").string() + "/* >/dev/null";
    return bench::Ratio([&] { Verify(folder); },
                        [&] {
                            if (std::system(command.c_str()) != 0)
                                throw std::runtime_error("openssl failed");
                        });
}

// The process's peak resident memory in MB while it verifies a package with one file of this size.
double PeakMemory(uintmax_t fileSize)
{
    const test::TempFolder folder;
    test::WriteFile(folder / "file", "");
    test::fs::resize_file(folder / "file", fileSize);
    test::SignFolder(folder.Path());

    constexpr char kResetPeak[] = "5";
    std::ofstream("/proc/self/clear_refs") << kResetPeak;
    Verify(folder);
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word && word != "VmHWM:";)
        continue;
    double kilobytes = 0;
    if (!(status >> kilobytes))
        throw std::runtime_error("The peak memory cannot be read");
    return kilobytes / 1024;
}

} // namespace

int main()
{
    bench::Report report;
    const double small = PeakMemory(1 << 20);
    report.AtMost("peak memory verifying a file of 256 MB / of 1 MB", PeakMemory(256 << 20) / small, 1.1);
    report.AtMost("verifying 1,000 files of 100 KB / openssl dgst -sha256", RatioToPlainDigests(), 3);
    return report.ExitCode();
}
