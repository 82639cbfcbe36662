/*
 * Builds zipped packages with altered contents, names or permissions and checks the status that
 * verification returns. The fixture signs the folder once, and most tests let Zip change and pack
 * a copy, so one test can build several archives from the same signed files.
 */
#include "PackageTest.h"
#include "Text.h"
#include "support/ChildProcess.h"

#include <boost/crc.hpp>
#include <sys/stat.h>

namespace test {
namespace {

class ArchiveTest : public PackageTest {
protected:
    ArchiveTest() { SignFolder(m_folder, m_signer); }

    // The zip tool writes no unsafe names, so they are patched over harmless ones of the same length.
    void Zip(const std::string& preparation, const std::vector<std::pair<std::string, std::string>>& renames = {})
    {
        const TempFolder copy;
        // Without this, zip would add to the archive of an earlier call instead of starting a new
        // one.
        fs::remove(m_package);
        // Storing without compression (-0) leaves file contents readable in the archive, so they
        // can be patched like names; -y keeps symbolic links as links.
        Shell(R"(cp -a "$1/." "$2"; cd "$2"; )" + preparation + R"(; zip -qry0 "$3" .)",
              {m_folder, copy.Path(), m_package});
        std::string bytes = ReadFile(m_package);
        // Equal lengths matter because the archive records name lengths and offsets, which a
        // longer or shorter name would make wrong.
        for (const auto& [from, to] : renames)
            bytes = QVKSignLibInternal::ReplaceAll(bytes, from, to);
        WriteFile(m_package, bytes);
    }

    int ArchiveStatus() { return Verify(m_package).status; }
};

// Writes a name of the old length, and a field with a Unicode name over the 24 bytes of dates and owner that follow it.
void RenameWithSecondName(std::string& archive, size_t position, const std::string& name, std::string second)
{
    boost::crc_32_type checksum;
    checksum.process_bytes(name.data(), name.size());
    // The two length bytes say 20: one version byte, four of checksum and 15 of name. With the
    // four bytes of tag and length in front that makes the 24 to be filled.
    std::string field("up\x14\0\1", 5);
    // The checksum of the first name goes in lowest byte first; a reader uses the second name only
    // if it matches.
    for (const int shift : {0, 8, 16, 24})
        field += static_cast<char>(checksum() >> shift);
    second.resize(24 - field.size(), '_');
    archive.replace(position, name.size() + 24, name + field + second);
}

TEST_F(ArchiveTest, RefusesRepeatedNames)
{
    Zip("echo forged >index.htm_", {{"index.htm_", "index.html"}});
    EXPECT_EQ(ArchiveStatus(), 20);
    Zip("echo forged >__index.html", {{"__index.html", "./index.html"}});
    EXPECT_EQ(ArchiveStatus(), 20);
}

TEST_F(ArchiveTest, AnEntryCannotHideBehindASecondName)
{
    const std::pair<std::string, int> cases[] = {{".DS_Store.", 0}, {"index.html", 20}, {"../outside", 20}};
    for (const auto& [name, status] : cases) {
        Zip("echo forged >hidden.txt");
        std::string bytes = ReadFile(m_package);
        // A name occurs in the entry's own header and again in the central directory. Each pass
        // overwrites one occurrence, so the search runs out and the loop ends.
        for (size_t header; (header = bytes.find("hidden.txt")) != bytes.npos;)
            RenameWithSecondName(bytes, header, name, "Thumbs.db");
        WriteFile(m_package, bytes);
        EXPECT_EQ(ArchiveStatus(), status) << name;
    }
}

TEST_F(ArchiveTest, WritesNothingOutside)
{
    const std::string outside = m_scratch / "escaped";
    for (const std::string& name : {"../.." + outside, "js/../../.." + outside, outside}) {
        const std::string standIn(name.size(), 'x');
        Zip("touch " + standIn, {{standIn, name}});
        EXPECT_EQ(ArchiveStatus(), 20) << name;
    }
    // Here the name itself stays inside, but unpacking the link first would carry the second entry
    // through it into the scratch folder.
    Zip("ln -s " + m_scratch.Path().string() + " link; touch link_escaped", {{"link_escaped", "link/escaped"}});
    EXPECT_EQ(ArchiveStatus(), 20);
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(ArchiveTest, NeverWaitsForInput)
{
    // An encrypted archive would make the unzip tool ask for a password, and opening a pipe that
    // nobody writes to would block.
    Shell(R"(cd "$1"; zip -qr -P secret "$2" .)", {m_folder, m_package});
    EXPECT_EQ(ArchiveStatus(), 20);

    fs::remove(m_package);
    ASSERT_EQ(mkfifo(m_package.c_str(), 0600), 0);
    EXPECT_EQ(ArchiveStatus(), 20);
}

TEST_F(ArchiveTest, RefusesDamage)
{
    // Changes the stored contents but not their checksum. Halving the file then cuts off the
    // directory at its end, while an intact archive without META-INF gets a different status, 30.
    Zip("true", {{"genuine", "damaged"}});
    EXPECT_EQ(ArchiveStatus(), 20);
    fs::resize_file(m_package, fs::file_size(m_package) / 2);
    EXPECT_EQ(ArchiveStatus(), 20);
    Zip("rm -r META-INF");
    EXPECT_EQ(ArchiveStatus(), 30);
}

TEST_F(ArchiveTest, IgnoresToolOptionsInTheEnvironment)
{
    Zip("true");
    // The unzip tool reads default options from this variable, and -j would unpack everything into
    // one folder without its js subfolder.
    const ScopedVariable options("UNZIP", "-j");
    EXPECT_EQ(ArchiveStatus(), 0);
}

TEST_F(ArchiveTest, ReadOnlyFoldersAreCleanedUpToo)
{
    // The archive records js as read-only, so the unpacked copy resists deletion of its files. The
    // source folder gets its permission back afterwards.
    Shell(R"(cd "$1"; chmod a-w js; zip -qr "$2" .; chmod u+w js)", {m_folder, m_package});
    // Root could remove them without the permission.
    AsOrdinaryUser(m_scratch.Path(), [&] {
        EXPECT_EQ(ArchiveStatus(), 0);
        ExpectNoTempFolderLeft();
    });
}

TEST_F(ArchiveTest, NeedsATemporaryFolder)
{
    // Zip needs a temporary folder of its own, so the archive is built before they are refused.
    Zip("true");
    RefuseTempFolders();
    EXPECT_EQ(ArchiveStatus(), 13);
}

} // namespace
} // namespace test
