/*
 * Downloads files from a server on this machine and checks the file saved, the log lines and
 * whether a request was sent at all. SetUp starts the server and gives the same web client to the
 * game loop and to the framework context. Download then runs the request as a task, stepping the
 * loop until the task ends. Success and failure both finish with the same closing line, so the
 * tests tell them apart by the line before it and by the files on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "RefusingPort.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TaskGroup.h"
#include "engine/WebClient.h"
#include "services/NOLTTestContext.h"
#include "services/NOLTUtil.h"

namespace {

using engine::Log;
using Level = Log::Level;
using Nolt::NOLTUtil;
using nolt_test::NOLTTestContext;
using testing::ElementsAre;
using testing::HasSubstr;

class NetRequestTest : public testing::Test {
protected:
    void SetUp() override {
        // The routes are in place before the server starts, and each handler counts its request so
        // that a test can prove none arrived.
        server_.Routes().Get("/hint.bin", [this](const httplib::Request&, httplib::Response& r) {
            ++hits_;
            r.set_content(kBody, "application/octet-stream");
        });
        server_.Routes().Get("/missing", [this](const httplib::Request&, httplib::Response& r) {
            ++hits_;
            r.status = 404;
            r.set_content("no such file", "text/plain");
        });
        ASSERT_TRUE(server_.Start());
        loop_.SetWebClient(&web_);
        // The framework takes its client from the context and not from the loop, so both have to
        // be set.
        test_.context.web = &web_;
    }

    // Runs the download as the game would, frame by frame, until the task ends.
    void Download(const std::string& url, const std::string& filename) {
        engine::TaskGroup tasks(loop_.Tasks());
        engine::TaskHandle task = tasks.Start(NOLTUtil::netRequest(url, filename));
        // Measured in real time, since the transfer is real too. A download that hangs becomes a
        // failure after ten seconds instead of blocking the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (task.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            loop_.Step(1.0 / 60.0);
            // Gives the transfer time to move on between frames; without the pause the loop would
            // spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
        ASSERT_FALSE(task.IsRunning()) << "the download never ended";
    }

    // The framework's own lines, without the engine's.
    std::vector<Log::Line> FrameworkLines() const {
        std::vector<Log::Line> lines = test_.Lines();
        // Works on a copy, so the log itself keeps all its lines.
        std::erase_if(lines,
                      [](const Log::Line& line) { return !line.text.starts_with("NOLTMSG"); });
        return lines;
    }

    std::filesystem::path Data() const { return test_.Folder() / "data"; }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static Log::Line Info(const std::string& text) {
        return {Level::Info, "NOLTMSG NOLTUtil " + text};
    }
    static Log::Line Error(const std::string& text) {
        return {Level::Error, "NOLTMSG NOLTUtil " + text};
    }

    // The explicit length carries the text past the NUL in its middle: 15 bytes are written out,
    // and the 16th is the literal's closing NUL. The line breaks and the \xff would reveal a body
    // that was treated as text on the way.
    inline static const std::string kBody{"\x89PNG\r\n\x1a\n\0\xff hint", 16};

    NOLTTestContext test_;
    LoopbackServer server_;
    // Atomic because the server handles requests on another thread than the test.
    std::atomic<int> hits_{0};
    engine::WebClient web_;
    engine::Scene scene_;
    engine::GameLoop loop_{scene_};
};

TEST_F(NetRequestTest, SavesTheBodyInsideTheDataFolderReplacingWhatWasThere) {
    // Longer than the 16 bytes of the new body, so a file that was overwritten without being cut
    // would keep a tail and fail the comparison.
    NOLTTestContext::WriteFile(Data() / "downloads" / "hint.bin", "an older, longer download");
    const std::string url = server_.Url("/hint.bin");

    Download(url, "downloads/hint.bin");

    EXPECT_EQ(Read(Data() / "downloads" / "hint.bin"), kBody);
    // No partial file may be left next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(Data() / "downloads" / "hint.bin.part"));
    EXPECT_THAT(test_.Lines(),
                ElementsAre(Info("Download url " + url), Info("Download url " + url + " return "),
                            Info("Download file save file downloads/hint.bin"),
                            Info("Download file return call")));
}

TEST_F(NetRequestTest, AFailedDownloadWritesNothingAndEndsWithItsErrorLine) {
    RefusingPort refusing;
    struct Case {
        std::string url;
        std::string error;
    };
    // Three ways to fail: the server answers with an error, nothing accepts the connection, and
    // the client itself turns the address down.
    const Case cases[] = {
        {server_.Url("/missing"), "HTTP 404"},
        {refusing.Url("/hint.bin"), ""},  // the client's own words for a refused connection
        {"http://example.com/hint.bin", "refused: "},
    };
    // Each failed download aims at this file, so its text shows that a failure does not touch what
    // was there.
    NOLTTestContext::WriteFile(Data() / "hint.bin", "kept");
    for (const auto& c : cases) {
        test_.log.ClearRecent();
        Download(c.url, "hint.bin");
        EXPECT_EQ(Read(Data() / "hint.bin"), "kept") << c.url;
        const auto lines = FrameworkLines();
        ASSERT_EQ(lines.size(), 4u) << c.url;
        EXPECT_EQ(lines[0], Info("Download url " + c.url));
        EXPECT_EQ(lines[1], Info("Download url " + c.url + " return "));
        EXPECT_EQ(lines[2].level, Level::Error);
        EXPECT_THAT(lines[2].text,
                    HasSubstr("NOLTMSG NOLTUtil RundelNetLoader netRequest error " + c.error))
            << c.url;
        // The refused connection has no fixed wording and its empty `error` matches anything, so
        // this at least demands that some reason follows the prefix.
        EXPECT_GT(lines[2].text.size(),
                  std::string("NOLTMSG NOLTUtil RundelNetLoader netRequest error ").size());
        EXPECT_EQ(lines[3], Info("Download file return call"));
    }
}

TEST_F(NetRequestTest, ANameOutsideTheDataFolderIsRefusedBeforeAnythingIsSent) {
    const std::string url = server_.Url("/hint.bin");
    // A parent step at the start, one hidden behind a subfolder, an absolute path and an empty
    // name. The second leaves the data folder only once its two parent steps are resolved.
    const std::vector<std::string> names = {"../escaped.bin", "downloads/../../escaped.bin",
                                            (test_.Folder() / "escaped.bin").string(),
                                            std::string()};
    for (const std::string& name : names) {
        test_.log.ClearRecent();
        Download(url, name);
        EXPECT_THAT(
            FrameworkLines(),
            ElementsAre(Info("Download url " + url), Info("Download url " + url + " return "),
                        Error("RundelNetLoader netRequest error refused file name " + name +
                              ": it must stay inside the data folder"),
                        Info("Download file return call")))
            << name;
    }
    // The "Download url" lines are logged even for a refused name, so only the server's count
    // proves that nothing was sent.
    EXPECT_EQ(hits_, 0);
    EXPECT_FALSE(std::filesystem::exists(test_.Folder() / "escaped.bin"));
}

TEST_F(NetRequestTest, WithoutAWebClientTheDownloadFailsWithALine) {
    // The loop keeps its client, so the failure comes from the context's missing pointer alone.
    test_.context.web = nullptr;
    Download(server_.Url("/hint.bin"), "hint.bin");
    EXPECT_EQ(hits_, 0);
    EXPECT_FALSE(std::filesystem::exists(Data() / "hint.bin"));
    const auto lines = FrameworkLines();
    ASSERT_EQ(lines.size(), 4u);
    // The error takes the third place, as in the other failures, with the usual lines around it.
    EXPECT_EQ(lines[2], Error("RundelNetLoader netRequest error no web client"));
}

}  // namespace
