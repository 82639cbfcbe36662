/*
 * Checks HarbexRequestUrl, which reads a local file and passes it to the host through StreamWrite
 * and a final CloseStream. It answers 2 when the file was delivered, 1 when the URL is left to the
 * host and 0 when the request failed. The fixture passes a string as the stream, collects the
 * bytes in it and can make writes fail beyond a limit.
 */
#include "support/ChildProcess.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

using namespace testing;

struct UrlRequests : Test {
    void SetUp() override
    {
        // The stream is the pointer given to HarbexRequestUrl, here the address of received. The
        // bytes are added before the limit is checked, so a write that fails has still been
        // collected.
        host.onStreamWrite = [this](void* stream, std::string_view bytes) {
            static_cast<std::string*>(stream)->append(bytes);
            return received.size() > limit ? HarbexErrorCode_systemError : HarbexErrorCode_success;
        };
        ASSERT_EQ(host.SetUp(), 0);
    }

    int Request(const std::string& url)
    {
        host.calls.clear();
        received.clear();
        return HarbexRequestUrl(url.c_str(), &received);
    }

    test::TestHost host;
    // Built from host, so it must be declared after it.
    const std::string folder = host.root.Path().string() + "/";
    std::string received;
    size_t limit = SIZE_MAX;
};

TEST_F(UrlRequests, AFileArrivesInWholeChunks)
{
    const std::pair<size_t, test::TestHost::Texts> cases[] = {
        {0, {"CloseStream(1)"}},
        {65536, {"StreamWrite(65536)", "CloseStream(1)"}},
        {65537, {"StreamWrite(65536)", "StreamWrite(1)", "CloseStream(1)"}}};
    for (const auto& [size, calls] : cases) {
        std::string bytes;
        // The pattern repeats every 251 bytes, which does not divide 65536. The second chunk
        // therefore begins with 25 and not 0, and a repeated chunk would show.
        while (bytes.size() < size)
            bytes += static_cast<char>(bytes.size() % 251);
        test::WriteFile(folder + "file", bytes);
        EXPECT_EQ(Request("file://" + folder + "file"), 2);
        EXPECT_EQ(host.calls, calls);
        EXPECT_TRUE(received == bytes);
    }
}

TEST_F(UrlRequests, EscapesAreDecodedAfterTheQueryIsCut)
{
    // An encoded question mark belongs to the name, because the query is cut off first. Incomplete
    // escapes stay as they are, and a decoded zero byte ends the name.
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b?c=d", "a b"}, {"%3f%C3%A4", "?ä"}, {"50%", "50%"}, {"5%2", "5%2"}, {"cut%00off", "cut"}};
    for (const auto& [encoded, name] : cases) {
        test::WriteFile(folder + name, name);
        EXPECT_EQ(Request("app://" + folder + encoded), 2) << encoded;
        EXPECT_EQ(received, name);
    }
}

TEST_F(UrlRequests, WhatIsNoLocalFileIsLeftToTheHost)
{
    test::WriteFile(folder + "file", "x");
    // In turn: another scheme, a leading space, a missing file, a path below a file, a byte that
    // is not UTF-8, and no path.
    for (const std::string& url :
         {"http://" + folder + "file", " app://" + folder + "file", "app://" + folder + "none",
          "app://" + folder + "file/below", "app://" + folder + "%ff", std::string("file://")}) {
        EXPECT_EQ(Request(url), 1) << url;
        EXPECT_THAT(host.calls, IsEmpty());
    }
}

TEST_F(UrlRequests, AFileThatCannotBeReadIsClosedAsFailed)
{
    ASSERT_EQ(mkfifo((folder + "pipe").c_str(), 0600), 0);
    // The first opens but fails when read; the last would never end.
    for (const std::string& path : {std::string("/proc/self/mem"), folder, folder + "pipe"}) {
        EXPECT_EQ(Request("file://" + path), 0) << path;
        EXPECT_THAT(host.calls, ElementsAre("CloseStream(0)"));
        EXPECT_EQ(host.Errors().back(), "Failed to stream data. [" + path + "]");
    }
}

TEST_F(UrlRequests, AFileThatMayNotBeReadIsClosedAsFailed)
{
    test::WriteFile(folder + "secret", "x");
    test::fs::permissions(folder + "secret", test::fs::perms::none);
    // Permission bits do not stop root, so the request has to run as an ordinary user.
    test::AsOrdinaryUser(host.root.Path(), [&] {
        EXPECT_EQ(Request("file://" + folder + "secret"), 0);
        EXPECT_THAT(host.calls, ElementsAre("CloseStream(0)"));
        EXPECT_EQ(received, "");
    });
}

TEST_F(UrlRequests, AFailedWriteEndsTheStream)
{
    test::WriteFile(folder + "file", std::string(200000, 'x'));
    // The first write reaches 65536, which is not above the limit; the second reaches 131072 and
    // fails. The rest of the 200000 bytes is not sent.
    limit = 65536;
    EXPECT_EQ(Request("file://" + folder + "file"), 0);
    EXPECT_THAT(host.calls, ElementsAre("StreamWrite(65536)", "StreamWrite(65536)", "CloseStream(0)"));

    host.Terminate();
    // After termination the request fails without even a CloseStream.
    EXPECT_EQ(Request("file://" + folder + "file"), 0);
    EXPECT_THAT(host.calls, IsEmpty());
}

} // namespace
