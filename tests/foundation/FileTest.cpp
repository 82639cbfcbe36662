/*
 * Checks path handling, file calls, channels, text readers and the log against real files, pipes
 * and sockets in the fixture's folder. Failures are compared by exact exception class and by
 * message, which carries the name of the failed call. Several tests set up conditions that
 * ordinary use seldom meets: a path that changes under the opener, signals in the middle of a
 * write, a socket whose peer has gone. Buffered channels and text readers run on an in-memory
 * channel instead, so that the size of a transfer can be kept small.
 */
#include "FoundationTest.h"

#include "io/IKZFile.h"
#include "io/IKZTextReader.h"
#include "support/ChildProcess.h"
#include "system/RegularFile.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kzfoundation::tests {
namespace {

using namespace std::string_literals;
using FileTest = FoundationTest;

// 64 << 20 is 67108864, the number that the expected message for a file too large spells out.
constexpr int64_t kLargeLimit = int64_t{64} << 20;
constexpr int64_t kSmallLimit = int64_t{4} << 20;

std::vector<std::string> Lines(IKZTextReader* reader)
{
    std::vector<std::string> lines;
    // One string is reused for every line, so its text is copied out before the next ReadLine
    // changes it.
    for (IKZMutableString* line = IKZMutableString::Create(); reader->ReadLine(line);)
        lines.push_back(Text(line));
    reader->Close();
    return lines;
}

TEST_F(FileTest, SplitsAndJoinsPaths)
{
    // Slashes at the end are dropped before the path is split at its last slash. That split takes
    // away one slash, so "a//b" leaves "a/" as the folder, and a path of nothing but slashes is
    // the root with an empty name.
    const char* const cases[][3] = {
        {"/a/b/", "/a", "b"}, {"/a", "/", "a"}, {"a", "", "a"}, {"a//b", "a/", "b"}, {"///", "/", ""}, {"", "", ""},
    };
    for (const auto& [path, folder, name] : cases) {
        EXPECT_EQ(Text(IKZFile::DirName(IKZString::Create(path))), folder) << path;
        EXPECT_EQ(Text(IKZFile::BaseName(IKZString::Create(path))), name) << path;
    }
    // A second part that starts with a slash replaces the first one altogether.
    const char* const joins[][3] = {{"/a/", "b", "/a/b"}, {"/a", "b", "/a/b"}, {"/a", "/b", "/b"}, {"", "b", "b"}};
    for (const auto& [folder, name, path] : joins)
        EXPECT_EQ(Text(IKZFile::Join(IKZString::Create(folder), IKZString::Create(name))), path);
}

TEST_F(FileTest, MakesListsAndResolvesFolders)
{
    IKZFile::MakeDirectories(PathOf("a/é//c/"));
    // Making a folder that is already there must succeed.
    IKZFile::MakeDirectories(PathOf("a/é"));
    test::WriteFile(m_folder / "a/file", "");
    // The name ends in the first byte of a two-byte UTF-8 character, so it is not valid text. The
    // listing below leaves it out.
    test::WriteFile(m_folder / "a/cut\xC3", "");
    test::fs::create_symlink("a", m_folder / "link");
    CaptureLog();

    EXPECT_THAT(Texts(IKZFile::ListChildren(PathOf("link"))->Iterator()), testing::UnorderedElementsAre("é", "file"));
    EXPECT_TRUE(IKZFile::ListChildren(PathOf("a/é/c"))->IsEmpty());
    EXPECT_TRUE(IKZFile::RealPath(PathOf("link/é"))->Equals(PathOf("a/é")));
    // A path that does not exist comes back as it was given, with even its link unresolved.
    EXPECT_TRUE(IKZFile::RealPath(PathOf("link/none"))->Equals(PathOf("link/none")));
    EXPECT_FALSE(IKZFile::Exists(PathOf("none")) || IKZFile::IsDirectory(PathOf("a/file")));
    EXPECT_NEAR(IKZFile::LastModified(PathOf("a/file"))->Seconds(), CurrentTime(), 3600);
}

TEST_F(FileTest, AFailedCallIsNamedAndChoosesItsClass)
{
    test::WriteFile(m_folder / "file", "");
    const std::string folder = m_folder.Path();
    EXPECT_THROWS(IKZFile::ReadAll(PathOf("é"), 1), KZFileNotFound, StartsWith("open('" + folder + "/é', "));
    // A missing name makes Exists return false, but a path that leads through a plain file is an
    // error.
    EXPECT_THROWS(IKZFile::Exists(PathOf("file/x")), KZFileNotFound,
                  "stat('" + folder + "/file/x') failed <20: Not a directory>");
    EXPECT_THROWS(IKZFile::ListChildren(PathOf("file")), KZFileNotFound, HasSubstr("' is not a directory <20: "));
    EXPECT_THROWS(IKZFile::ListChildren(PathOf("none")), KZFileNotFound, StartsWith("fts_read() failed <2: "));
    EXPECT_THROWS(IKZFile::ListChildren(IKZString::Create(std::string(1024, '/'))), KZSysError,
                  StartsWith("path too long: '/"));
    // The mode in the message is decimal: 511 is 0777.
    EXPECT_THROWS(IKZFile::MakeDirectories(PathOf("file")), KZFileExists,
                  StartsWith("mkdir('" + folder + "/file', 511) failed"));
    EXPECT_THROWS(IKZFileChannel::Open(PathOf("file"), IKZFileChannel::kCreateNew), KZFileExists, StartsWith("open('"));
    // Linux fails every write to /dev/full with error 28, no space left, which selects the class
    // without filling a disk.
    EXPECT_THROWS(IKZFileChannel::Open("/dev/full"_kz, IKZFileChannel::kWrite)->Write("x", 1), KZDiskFull,
                  StartsWith("write() failed <28: "));
    EXPECT_THROWS(KZSysError::ThrowCall("call", 9999), KZSysError, "call() failed <9999: N/A>");
}

TEST_F(FileTest, ReadAllTakesNoMoreThanItsLimit)
{
    // Sparse, so that it costs no disk space.
    IKZFileChannel::OpenForWriting(PathOf("file"))->Truncate(int64_t{1} << 31);
    // The size, 2147483648, is one more than a signed 32-bit integer holds, so the message also
    // shows that it is carried in a wider type.
    EXPECT_THROWS(IKZFile::ReadAll(PathOf("file"), kLargeLimit), KZFileTooLarge,
                  "File '" + m_folder.Path().string() + "/file' too large (size=2147483648, limit=67108864)");
    IKZFileChannel::OpenForWriting(PathOf("file"))->Truncate(kSmallLimit);
    // A file of exactly the limit is accepted; with the limit one byte lower the same file is
    // refused.
    EXPECT_EQ(IKZFile::ReadAll(PathOf("file"), kSmallLimit)->Length(), size_t{kSmallLimit});
    EXPECT_THROWS(IKZFile::ReadAll(PathOf("file"), kSmallLimit - 1), KZFileTooLarge, HasSubstr("too large"));
}

// Each reader of a named file opens it through this one function.
TEST_F(FileTest, OnlyARegularFileIsOpenedAndAFailedOpenKeepsItsError)
{
    using system::OpenRegularFile;
    test::WriteFile(m_folder / "file", "text");
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    // The watch reports any opening of the pipe. It is nonblocking, so the read further down fails
    // at once when no event has come, instead of hanging.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, (m_folder / "pipe").c_str(), IN_OPEN), 0);

    // Joining a folder with an absolute path gives the absolute path, so the last entry is the
    // real /dev/null.
    const std::pair<std::string, int> refused[] = {
        {"none", ENOENT}, {"file/x", ENOTDIR}, {"pipe", EINVAL}, {".", EINVAL}, {"/dev/null", EINVAL}};
    for (const auto& [name, error] : refused) {
        // Cleared so that an error left by the case before cannot pass for this one's.
        errno = 0;
        EXPECT_EQ(OpenRegularFile((m_folder / name).c_str(), O_RDONLY), -1) << name;
        EXPECT_EQ(errno, error) << name;
    }
    EXPECT_THROWS(IKZFileChannel::OpenForReading(PathOf("pipe")), KZIllegalArgument, HasSubstr("not a regular file"));
    EXPECT_THROWS(IKZFileChannel::OpenForWriting(PathOf("pipe")), KZIllegalArgument, HasSubstr("not a regular file"));
    EXPECT_THROWS(IKZFile::ReadAll(PathOf("pipe"), 1), KZIllegalArgument, HasSubstr("not a regular file"));
    char event[256];
    EXPECT_LT(read(watch, event, sizeof event), 0) << "the pipe was opened";
    close(watch);

    const int made = OpenRegularFile((m_folder / "made").c_str(), O_WRONLY | O_CREAT);
    EXPECT_GE(made, 0);
    // The flag is set although the caller did not ask for O_CLOEXEC.
    EXPECT_EQ(fcntl(made, F_GETFD), FD_CLOEXEC);
    close(made);
    // The limit is lowered in a child, as a process without privileges cannot raise its hard limit
    // again and the later tests need descriptors.
    test::InChildProcess([&] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_NOFILE, &none);
        EXPECT_EQ(OpenRegularFile((m_folder / "file").c_str(), O_RDONLY), -1);
        EXPECT_EQ(errno, EMFILE);
    });
}

// The path is looked at before it is opened, and the descriptor after, as something else may take the path's place
// between the two. Here a pipe and the file trade places all the while.
TEST_F(FileTest, WhatTakesAFilesPlaceJustBeforeItIsOpenedIsNotOpened)
{
    const test::fs::path file = m_folder / "file";
    const test::fs::path pipe = m_folder / "pipe";
    test::WriteFile(file, "text");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> stop = false;
    // RENAME_EXCHANGE swaps the two names in one step, so the path exists at every moment. That is
    // why a refusal must be EINVAL, for the pipe, and cannot be ENOENT.
    std::thread swapper([&] {
        while (!stop)
            renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE);
    });

    int opened = 0;
    int refused = 0;
    for (int attempt = 0; attempt < 100'000 && !HasFailure(); ++attempt) {
        const int descriptor = system::OpenRegularFile(file.c_str(), O_RDONLY);
        if (descriptor < 0) {
            EXPECT_EQ(errno, EINVAL);
            ++refused;
            continue;
        }
        struct stat status {};
        EXPECT_EQ(fstat(descriptor, &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << "a pipe was opened at attempt " << attempt;
        close(descriptor);
        ++opened;
    }
    stop = true;
    swapper.join();
    // Both outcomes must have occurred; otherwise the swaps never met the attempts and the loop
    // has shown nothing.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(FileTest, AccessDeniedIsAClassOfItsOwn)
{
    namespace fs = test::fs;
    for (const char* file : {"shut/file", "unwritable/file", "unreadable"})
        test::WriteFile(m_folder / file, "");
    // Permissions are taken away after the files are written, since a shut folder would take no
    // new ones. The unwritable folder keeps read and execute, so that a path through it can be
    // followed and the failure comes from creating something.
    fs::permissions(m_folder / "shut", fs::perms::none);
    fs::permissions(m_folder / "unwritable", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(m_folder / "unreadable", fs::perms::none);
    // Root passes over file permissions, so the calls are made as an ordinary user.
    test::AsOrdinaryUser(m_folder.Path(), [&] {
        const std::string folder = m_folder.Path();
        EXPECT_THROWS(IKZFile::ReadAll(PathOf("unreadable"), 1), KZAccessDenied, StartsWith("open('" + folder));
        EXPECT_THROWS(IKZFile::Exists(PathOf("shut/file")), KZAccessDenied, StartsWith("stat('" + folder));
        EXPECT_THROWS(IKZFile::RealPath(PathOf("shut/file")), KZAccessDenied, StartsWith("realpath('" + folder));
        EXPECT_THROWS(IKZFile::ListChildren(PathOf("shut")), KZAccessDenied, HasSubstr("<13: Permission denied>"));
        EXPECT_THROWS(IKZFile::MakeDirectories(PathOf("unwritable/a/b")), KZAccessDenied,
                      StartsWith("mkdir('" + folder));
        EXPECT_THROWS(IKZLog::Create(PathOf("unwritable/log"), false), KZAccessDenied, StartsWith("open('" + folder));
    });
}

TEST_F(FileTest, AFileChannelSeeksAndReadAllGivesWhatIsThere)
{
    IKZFileChannel* file = IKZFileChannel::OpenForWriting(PathOf("file"));
    file->WriteFully("abcdef", 6);
    // Two back from the end of six bytes is position 4.
    EXPECT_EQ(file->Seek(-2, IKZFileChannel::kFromEnd)->Position(), 4);
    // With 7 as the second argument the offset counts from the start: X replaces the byte at index
    // 1, and "abcdef" becomes "aXcdef".
    file->Seek(1, 7)->WriteFully("X", 1);
    file->Flush();
    file->Close();
    EXPECT_EQ(file->Handle(), -1);
    EXPECT_EQ(IKZFile::ReadAll(PathOf("file"), 6, true)->View(), "aXcdef");

    // What a file says it holds counts for nothing, only what is read of it: this one claims 4096 bytes and has a few,
    // and those of /proc claim none.
    EXPECT_THAT(IKZFile::ReadAll("/sys/devices/system/cpu/online"_kz, kSmallLimit)->View(), EndsWith("\n"));
    EXPECT_THAT(IKZFile::ReadAll("/proc/self/status"_kz, kSmallLimit)->View(), HasSubstr("\nPid:\t"));
    // The reported size is the limit plus one, not the file's full length: reading ends as soon as
    // one byte too many has arrived.
    EXPECT_THROWS(IKZFile::ReadAll("/proc/self/maps"_kz, 16), KZFileTooLarge,
                  "File '/proc/self/maps' too large (size=17, limit=16)");
}

TEST_F(FileTest, SignalsCutNoLogLineShort)
{
    // The flags stay zero, without SA_RESTART, so the signal makes a blocked write return early or
    // fail with EINTR. The empty handler keeps it from ending the process.
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    sigaction(SIGUSR1, &interrupt, nullptr);
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    // On Linux, opening a pipe for both reading and writing does not wait for another party, as
    // opening one end would.
    IKZChannel* receiver = IKZFileChannel::Open(PathOf("pipe"), IKZFileChannel::kRead | IKZFileChannel::kWrite);
    // A file log takes no pipe, but the default log writes to standard error, which leads into this one for a while.
    const int standardError = dup(STDERR_FILENO);
    dup2(receiver->Handle(), STDERR_FILENO);

    // Far more than a pipe holds by default, so the writer blocks again and again and the signals
    // find it in the middle of the line.
    const std::string sent(4'000'000, 'x');
    std::thread writer([&] {
        IKZLog::DefaultLog()->Log(IKZLog::kInfo, "%s", sent);
        // Marks the end for the reading loop, as the pipe stays open and would give no end of
        // file.
        receiver->WriteFully("$", 1);
    });
    std::string received;
    for (char piece[10'000]; !received.ends_with('$');) {
        pthread_kill(writer.native_handle(), SIGUSR1);
        received.append(piece, receiver->Read(piece, sizeof piece));
    }
    // The writer must be done before standard error is put back, or the rest of its line would go
    // there.
    writer.join();
    dup2(standardError, STDERR_FILENO);
    close(standardError);
    EXPECT_TRUE(received.ends_with("INFO  " + sent + "\n$"));
}

TEST_F(FileTest, ASocketChannelSurvivesItsPeerAndBeingReopenedOnAFile)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const KZRef channel = IKZFileChannel::CreateRef(ends[0], false);
    close(ends[1]);
    // A plain write to a socket without a peer raises SIGPIPE, which by default ends the process;
    // here it must come back as an exception.
    EXPECT_THROWS(channel->Write("x", 1), KZSysError, HasSubstr("Broken pipe"));

    // The same descriptor number now leads to a file. A channel that went on using calls meant for
    // sockets would fail on it.
    dup2(IKZFileChannel::OpenForWriting(PathOf("file"))->Handle(), channel->Handle());
    channel->WriteFully("text", 4);
    EXPECT_EQ(test::ReadFile(m_folder / "file"), "text");
}

TEST_F(FileTest, BufferedChannelsLoseNothingToShortTransfers)
{
    auto* channel = MakeAutoReleased<TrickleChannel>();
    IKZChannel* writer = IKZBufferedWriter::Create(channel, 8);
    writer->Write("abcde", 5);
    // Five bytes fit into the buffer of eight, so nothing has been passed on yet.
    EXPECT_EQ(channel->bytes, "");
    for (const std::string_view piece : {"fghi", "0123456789", "end"})
        writer->Write(piece.data(), piece.size());
    writer->Close();
    EXPECT_EQ(channel->bytes, "abcdefghi0123456789end");
    EXPECT_THROWS(writer->Write("x", 1), KZIllegalState, "Channel Closed");

    IKZChannel* reader = IKZBufferedReader::Create(channel, 8);
    char text[30] = {};
    EXPECT_EQ(reader->Read(text, 2), 2u);
    // The channel holds 22 bytes and two are taken, so a request for 27 returns the 20 that are
    // left, in one call and across several fills of the buffer.
    EXPECT_EQ(reader->Read(text + 2, 27), 20u);
    EXPECT_EQ(text, channel->bytes);
    EXPECT_THROWS(reader->Write("x", 1), KZUnsupportedOperation, "Write() not supported");
}

TEST_F(FileTest, TextReadersFindTheEncodingAndEveryKindOfLineEnd)
{
    EXPECT_THAT(Lines(IKZTextReader::Create("a\r\nb\rc\n\nd"_kz)), ElementsAre("a", "b", "c", "", "d"));

    // A byte order mark overrides the UTF hints, though not the one-byte hint in the last case.
    // Without a mark, a zero byte among the first two tells the order of UTF-16, and failing that
    // the hint decides. The first case also ends in the middle of a character, which is dropped.
    // The s suffix keeps the zero bytes, where a plain literal would end.
    const std::tuple<std::string, int, const char*> cases[] = {
        {"\xEF\xBB\xBF"
         "aé😀€\xE2\x82",
         IKZTextReader::kUTF16, "aé😀€"},
        {"\xFF\xFE\xAC\x20", IKZTextReader::kUTF8, "€"},
        {"\xFE\xFF\x20\xAC", IKZTextReader::kUTF8, "€"},
        {"a\0\xAC\x20"s, IKZTextReader::kUTF8, "a€"},
        {"\0a\x20\xAC"s, IKZTextReader::kUTF8, "a€"},
        {"\xAC\x20", IKZTextReader::kUTF16, "€"},
        {"\x20\xAC", IKZTextReader::kUTF16BE, "€"},
        {"\xFF\xFE", IKZTextReader::kOneBytePerUnit, "ÿþ"},
    };
    // A byte at a time, the mark still decides: the reader waits for three bytes before it chooses.
    for (const size_t step : {1, 3}) {
        for (const auto& [bytes, hint, line] : cases) {
            EXPECT_THAT(Lines(IKZTextReader::Create(MakeAutoReleased<TrickleChannel>(bytes, step), hint)),
                        ElementsAre(line))
                << step;
        }
    }
}

} // namespace
} // namespace kzfoundation::tests
