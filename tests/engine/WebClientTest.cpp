/*
 * Runs WebClient against a real HTTP server on this machine, so each test covers the whole path
 * from Get or Post to a finished WebRequest. A test registers routes on the fixture's server, asks
 * for an address, and polls until the request is done; then it reads status, error, text and the
 * log. Nothing moves without polling, by hand or through GameLoop::Step. Route handlers run beside
 * the test thread, so what they share with it is an atomic or sits behind a mutex. Failures come
 * in two kinds, network and HTTP, and several tests also check that one failed request leaves one
 * log line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "RefusingPort.h"
#include "TempFolder.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/TaskGroup.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"

namespace {

using engine::Log;
using engine::WebClient;
using engine::WebRequest;
using std::chrono::milliseconds;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Clock = std::chrono::steady_clock;

// The server, log and run context shared by these tests. GoogleTest builds a new fixture for each
// test, so routes and log lines don't carry over from one to the next.
class WebClientTest : public testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start.
    void SetUp() override { ASSERT_TRUE(server_.Start()); }

    // Polls the way the game loop does, a frame at a time, until the request is done.
    // False when it is still running after `limit`.
    static bool PollUntilDone(WebClient& client, const WebRequest& request,
                              milliseconds limit = milliseconds(10000)) {
        // The steady clock keeps the limit right even when the wall clock is set during a run.
        const auto deadline = Clock::now() + limit;
        while (!request.Done() && Clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(milliseconds(1));
        }
        // Asked again after the loop, so a request that finished in the last poll before the
        // deadline counts as done.
        return request.Done();
    }

    // Every recent line above Info, in the order logged. The filter works on a local vector, so
    // the log keeps its lines and can be asked again.
    std::vector<Log::Line> Failures() const {
        std::vector<Log::Line> lines = log_.Recent();
        std::erase_if(lines, [](const Log::Line& line) { return line.level == Log::Level::Info; });
        return lines;
    }

    // Declared before run_, which is built from it. Members are destroyed in reverse order, so the
    // log also outlives the run context and the server.
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    LoopbackServer server_;
};

TEST_F(WebClientTest, GetDeliversTheBodyAsTextAndAsBytes) {
    // The length is given because the content starts with a zero byte, where the constructor for
    // plain C strings would stop and leave an empty string.
    const std::string binary("\x00\x01\xfe\xff kitchen\r\n", 13);
    server_.Routes().Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Fresh soup, 3 coins", "text/plain");
    });
    server_.Routes().Get("/bytes", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(binary, "application/octet-stream");
    });
    WebClient client;

    auto text = client.Get(server_.Url("/text"));
    auto bytes = client.Get(server_.Url("/bytes"));
    EXPECT_FALSE(text->Done()) << "nothing happens before the first poll";
    // Both requests count as in flight from the moment they are made, before any poll.
    EXPECT_EQ(client.InFlight(), 2u);
    // Polling for one request drives the client's others too, so the second wait may find its
    // request already finished.
    ASSERT_TRUE(PollUntilDone(client, *text));
    ASSERT_TRUE(PollUntilDone(client, *bytes));

    EXPECT_FALSE(text->IsNetworkError());
    EXPECT_FALSE(text->IsHttpError());
    EXPECT_EQ(text->Status(), 200);
    EXPECT_EQ(text->Error(), "");
    EXPECT_EQ(text->Text(), "Fresh soup, 3 coins");

    // Fatal on purpose: the comparison below walks the received bytes and would read past the end
    // of `binary` if more had arrived than were sent.
    ASSERT_EQ(bytes->Bytes().size(), binary.size());
    // std::byte has no comparison with char, so each sent character is converted first. This also
    // keeps 0xfe and 0xff clear of sign extension.
    EXPECT_TRUE(std::equal(bytes->Bytes().begin(), bytes->Bytes().end(), binary.begin(),
                           [](std::byte b, char c) { return b == static_cast<std::byte>(c); }));
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(WebClientTest, FormFieldsArriveInOrderAndEncoded) {
    // Guards the strings and the list below, which the handler fills on a server thread and the
    // test reads on its own.
    std::mutex mutex;
    std::string method, contentType, body;
    // httplib keeps the decoded fields in a multimap, which loses the order of the form. Values
    // are therefore compared in any order, and the order of names is taken from the raw body
    // instead.
    std::vector<std::pair<std::string, std::string>> received;
    server_.Routes().Post("/appserver/index.php/GetGBConfig",
                          [&](const httplib::Request& request, httplib::Response& response) {
                              std::lock_guard lock(mutex);
                              method = request.method;
                              contentType = request.get_header_value("Content-Type");
                              body = request.body;
                              for (const auto& [name, value] : request.params) {
                                  received.emplace_back(name, value);
                              }
                              response.set_content("{}", "application/json");
                          });
    // Each value tries the encoding in its own way. Left as it is, the & in "a b&c=d" would start
    // a new field; the third value mixes non-ASCII bytes with + and %, which mean something in an
    // encoded form; the last is empty and must still be sent.
    const engine::WebForm form = {{"did", "a b&c=d"},
                                  {"package_name", "com.kitchentower.game"},
                                  {"channel", "\xe4\xb8\xad+%/?"},
                                  {"os", ""}};
    WebClient client;

    auto request = client.Post(server_.Url("/appserver/index.php/GetGBConfig"), form);
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_EQ(request->Status(), 200);
    std::lock_guard lock(mutex);
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // The server decodes every value back to what was sent.
    EXPECT_THAT(received, testing::UnorderedElementsAreArray(form));
    // The names come in the order of the form.
    std::vector<std::string> order;
    // Cuts the body at each & and keeps what stands before the =. For "a=1&b=", of size 6, the
    // first field ends at 3 and the next starts at 4. No & follows, so min turns npos into 6, "b"
    // is kept, and start becomes 7, which ends the loop.
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        order.push_back(body.substr(start, body.find('=', start) - start));
        start = end + 1;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"did", "package_name", "channel", "os"})) << body;
}

TEST_F(WebClientTest, ErrorStatusIsAnHttpErrorThatKeepsStatusAndBody) {
    struct Case {
        int status;
        bool httpError;
    };
    // The line is drawn between 399 and 400. 399 lies in the redirect range but comes without a
    // Location, so it must be delivered as an ordinary answer.
    const Case cases[] = {{204, false}, {399, false}, {400, true}, {404, true}, {503, true}};
    server_.Routes().Get(R"(/status/(\d+))",
                         [](const httplib::Request& request, httplib::Response& response) {
                             // The route's pattern lets only digits through, so atoi gets a number
                             // here.
                             response.status = std::atoi(request.matches[1].str().c_str());
                             // A 204 answer has no body in HTTP, which is why the test expects
                             // empty text for it.
                             if (response.status != 204) {
                                 response.set_content("status page", "text/plain");
                             }
                         });
    WebClient client;
    for (const auto& c : cases) {
        // One client and one log serve all the cases, so the log is emptied to make the count
        // below belong to this case alone.
        log_.ClearRecent();
        auto request = client.Get(server_.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PollUntilDone(client, *request)) << c.status;
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_FALSE(request->IsNetworkError()) << c.status;
        EXPECT_EQ(request->IsHttpError(), c.httpError) << c.status;
        // An HTTP error has an error text of its own, such as "HTTP 404", while the body stays
        // readable through Text().
        EXPECT_EQ(request->Error(), c.httpError ? "HTTP " + std::to_string(c.status) : "");
        EXPECT_EQ(request->Text(), c.status == 204 ? "" : "status page") << c.status;
        EXPECT_EQ(Failures().size(), c.httpError ? 1u : 0u) << c.status;
    }
}

TEST_F(WebClientTest, RefusedConnectionIsANetworkErrorWithOneLine) {
    RefusingPort refusing;
    // Without a real port the connection attempt below would prove nothing.
    ASSERT_NE(refusing.Port(), 0);
    WebClient client;

    auto request = client.Get(refusing.Url("/index.php?index=get_time"));
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    // No answer came, so there is no status to report and it stays 0. This is how a caller tells
    // it from an HTTP error, which has one.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(request->Text(), "");
    const auto failures = Failures();
    // Fatal because the next check reads the first element.
    ASSERT_EQ(failures.size(), 1u);
    // The single line must name both the address and the reason, so that the log is enough to tell
    // which request failed and why.
    EXPECT_THAT(failures[0].text, AllOf(HasSubstr(refusing.Url("/index.php?index=get_time")),
                                        HasSubstr(request->Error())));
}

TEST_F(WebClientTest, AnswerOverTheCapIsAnErrorAndNotDelivered) {
    struct Case {
        std::size_t cap;
        std::size_t size;
        bool chunked;  // no length given up front: the cap is found while reading
        bool delivered;
    };
    constexpr std::size_t kMiB = 1024 * 1024;
    // Sizes sit exactly on the cap and one byte over it, with and without a length up front: 1000
    // bytes against a cap of 1000 are delivered, 1001 are not. The last case announces 50 MiB
    // against a cap of 1 MiB.
    const Case cases[] = {
        {1000, 1000, false, true},       {1000, 1001, false, false}, {1000, 1000, true, true},
        {1000, 1001, true, false},       {kMiB, kMiB, true, true},   {kMiB, kMiB + 1, true, false},
        {kMiB, 50 * kMiB, false, false},
    };
    server_.Routes().Get(R"(/size/(\d+)/(plain|chunked))", [](const httplib::Request& request,
                                                              httplib::Response& response) {
        const std::string body(std::stoul(request.matches[1].str()), 'x');
        if (request.matches[2] == "plain") {
            response.set_content(body, "text/plain");
            return;
        }
        // The provider runs after this handler has returned, so it holds its own copy of the body.
        // A reference to the local would dangle.
        response.set_chunked_content_provider("text/plain", [body](size_t,
                                                                   httplib::DataSink& sink) {
            // Sends pieces of at most 4096 bytes. A body of 1001 bytes goes out in one write; one
            // of 1 MiB + 1 takes 256 full pieces and a last one of a single byte.
            for (std::size_t at = 0; at < body.size(); at += 4096) {
                // A write fails once the client has hung up, as it may do when the cap is passed.
                // Returning false ends the answer there.
                if (!sink.write(body.data() + at, std::min<std::size_t>(4096, body.size() - at))) {
                    return false;
                }
            }
            // Marks the end of the chunked body. Without it httplib would call the provider again
            // and the client would never see the answer end.
            sink.done();
            return true;
        });
    });
    for (const auto& c : cases) {
        // The limits are handed over in the constructor, so each case needs a client of its own.
        WebClient::Limits limits;
        limits.maxResponseBytes = c.cap;
        WebClient client(limits);
        const std::string path =
            "/size/" + std::to_string(c.size) + (c.chunked ? "/chunked" : "/plain");
        auto request = client.Get(server_.Url(path));
        ASSERT_TRUE(PollUntilDone(client, *request)) << path;
        if (c.delivered) {
            EXPECT_FALSE(request->IsNetworkError()) << path << ": " << request->Error();
            EXPECT_EQ(request->Text().size(), c.size) << path;
        } else {
            EXPECT_TRUE(request->IsNetworkError()) << path;
            // The message gives the cap, not the number of bytes that came, so it reads the same
            // for a plain and a chunked answer.
            EXPECT_EQ(request->Error(),
                      "response too large (over " + std::to_string(c.cap) + " bytes)");
            // What was read before the cap was passed is dropped, so a caller can't take a cut-off
            // answer for a whole one.
            EXPECT_EQ(request->Text(), "") << path;
        }
    }
}

TEST_F(WebClientTest, DefaultCapIsOneMebibyte) {
    server_.Routes().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        // 1048577 bytes, one more than the cap, sent to a client built without any limits given.
        response.set_content(std::string(1024 * 1024 + 1, 'x'), "text/plain");
    });
    WebClient client;
    auto request = client.Get(server_.Url("/big"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_THAT(request->Error(), HasSubstr("too large"));
}

// Adds a countdown of redirects and an endless one. /hop/3 leads to /hop/2, /hop/1 and /hop/0,
// where the answer is; /loop always leads back to itself.
class RedirectTest : public WebClientTest {
protected:
    void SetUp() override {
        server_.Routes().Get(R"(/hop/(\d+))",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 ++hits_;
                                 const int left = std::stoi(request.matches[1].str());
                                 if (left == 0) {
                                     response.set_content("arrived", "text/plain");
                                     return;
                                 }
                                 response.set_redirect("/hop/" + std::to_string(left - 1));
                             });
        server_.Routes().Get("/loop", [this](const httplib::Request&, httplib::Response& response) {
            ++hits_;
            response.set_redirect("/loop");
        });
        // Called last, so the routes are in place before the server starts to listen.
        WebClientTest::SetUp();
    }

    // Requests that reached /hop or /loop; other routes don't count. Atomic because handlers raise
    // it while the test thread reads it.
    std::atomic<int> hits_{0};
};

TEST_F(RedirectTest, UpToThreeRedirectsAreFollowed) {
    WebClient client;
    auto request = client.Get(server_.Url("/hop/3"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_FALSE(request->IsNetworkError()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "arrived");
    // One request each for /hop/3, /hop/2, /hop/1 and /hop/0: exactly three redirects, the most
    // that are allowed.
    EXPECT_EQ(hits_, 4);
}

// The fourth answer is a redirect as well, and following it would be one too many. The request
// then ends as a network error, although every single answer was valid HTTP.
TEST_F(RedirectTest, ALoopEndsAfterThreeRedirects) {
    WebClient client;
    auto request = client.Get(server_.Url("/loop"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "too many redirects (more than 3)");
    EXPECT_EQ(request->Text(), "");
    EXPECT_EQ(hits_, 4) << "the first request and three redirects";
    EXPECT_EQ(Failures().size(), 1u);
}

TEST_F(RedirectTest, ARedirectIsCheckedLikeTheFirstAddress) {
    server_.Routes().Get("/away", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("http://example.com/stolen");
    });
    WebClient client;
    auto request = client.Get(server_.Url("/away"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(request->IsNetworkError());
    // The error names the redirect's target and not the /away address that was asked for, since
    // the target is what was refused.
    EXPECT_THAT(request->Error(),
                AllOf(HasSubstr("http://example.com/stolen"), HasSubstr("refused")));
}

TEST_F(RedirectTest, ARedirectToAnotherHostIsRefusedUnlessTheSettingsAllowIt) {
    // Both are this machine, so only the change of host name stands in the way.
    server_.Routes().Get(
        "/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("http://localhost:" + std::to_string(server_.Port()) + "/hop/0");
        });
    WebClient client;
    auto refused = client.Get(server_.Url("/elsewhere"));
    ASSERT_TRUE(PollUntilDone(client, *refused));
    EXPECT_TRUE(refused->IsNetworkError());
    EXPECT_THAT(refused->Error(), AllOf(HasSubstr("refused"), HasSubstr("leaves 127.0.0.1")));
    // /elsewhere does not raise the counter, so 0 means that /hop/0 was never requested.
    EXPECT_EQ(hits_, 0) << "nothing was asked of the other host";

    // The same address and route again, with only the setting changed, so the setting alone
    // explains the different result.
    WebClient allowing(WebClient::Limits{}, {.caBundle = "", .redirectsToOtherHosts = true});
    auto followed = allowing.Get(server_.Url("/elsewhere"));
    ASSERT_TRUE(PollUntilDone(allowing, *followed));
    EXPECT_EQ(followed->Text(), "arrived") << followed->Error();
    EXPECT_EQ(hits_, 1);
}

TEST_F(RedirectTest, OnlyTemporaryAndPermanentRedirectsSendTheFormAgain) {
    struct Case {
        int status;
        const char* method;
        const char* body;
    };
    // After 302 and 303 the client asks for the target with GET and no body. 307 and 308 keep the
    // method, so the POST is repeated with its form, which arrives as "a=1".
    const Case cases[] = {
        {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "a=1"}, {308, "POST", "a=1"}};
    std::mutex mutex;
    std::string method, body;
    const auto record = [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        method = request.method;
        body = request.body;
        response.set_content("ok", "text/plain");
    };
    // The target answers both methods with the same handler. Whichever one the client chooses is
    // recorded, instead of ending in a 404.
    server_.Routes().Get("/target", record);
    server_.Routes().Post("/target", record);
    server_.Routes().Post(R"(/moved/(\d+))",
                          [](const httplib::Request& request, httplib::Response& response) {
                              response.set_redirect("/target", std::stoi(request.matches[1].str()));
                          });
    WebClient client;
    for (const auto& c : cases) {
        auto request = client.Post(server_.Url("/moved/" + std::to_string(c.status)), {{"a", "1"}});
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Text(), "ok") << c.status << ": " << request->Error();
        // Taken only after the wait. Held while polling, it would block the handler that needs it,
        // and the request could not finish. It is released at the end of each round for the next
        // case.
        std::lock_guard lock(mutex);
        EXPECT_EQ(method, c.method) << c.status;
        EXPECT_EQ(body, c.body) << c.status;
    }
}

// The game polls once a frame: however the server behaves, a poll must return well within
// a frame.
TEST_F(WebClientTest, AStalledServerNeverHoldsUpAFrameAndTimesOut) {
    server_.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
        // The server is told to wait 20 seconds against a total timeout of 800 ms, so the client
        // has to give up by itself.
        server_.Stall(milliseconds(20000));
        response.set_content("too late", "text/plain");
    });
    WebClient::Limits limits;
    limits.totalTimeout = milliseconds(800);
    WebClient client(limits);

    // Taken before Get, so the time measured covers the whole life of the request.
    const auto started = Clock::now();
    auto request = client.Get(server_.Url("/stall"));
    Clock::duration longestPoll{};
    // A loop of its own instead of PollUntilDone, because each poll is timed. The sleep stays
    // outside the measured part.
    while (!request->Done() && Clock::now() - started < std::chrono::seconds(10)) {
        const auto before = Clock::now();
        client.Poll();
        // The longest poll counts, not the average: a single slow one would already be a visible
        // hitch in the game.
        longestPoll = std::max(longestPoll, Clock::now() - before);
        std::this_thread::sleep_for(milliseconds(2));
    }
    const auto took = Clock::now() - started;

    ASSERT_TRUE(request->Done());
    EXPECT_LT(longestPoll, milliseconds(20));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
    // The lower bound shows that the timeout ended the request and not some earlier failure; it
    // sits 50 ms below the 800 to allow for coarse timers. The upper bound leaves room for a busy
    // machine.
    EXPECT_GE(took, milliseconds(750));
    EXPECT_LT(took, milliseconds(3000));
}

TEST_F(WebClientTest, ATrickleBelowTheLowSpeedLimitIsAbandoned) {
    server_.Routes().Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain",
                                              [this](size_t, httplib::DataSink& sink) {
                                                  // Ten bytes do arrive, so the connection and the
                                                  // start of the answer are fine. Only the speed
                                                  // afterwards is too low.
                                                  sink.write("0123456789", 10);
                                                  server_.Stall(milliseconds(20000));
                                                  return false;
                                              });
    });
    WebClient::Limits limits;
    limits.lowSpeedTime = std::chrono::seconds(1);
    WebClient client(limits);

    const auto started = Clock::now();
    auto request = client.Get(server_.Url("/trickle"));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(request->IsNetworkError());
    // The ten bytes that came are not handed out as if they were the answer.
    EXPECT_EQ(request->Text(), "");
    // Five seconds leaves slack above the one-second window set here and is still far below the 20
    // seconds of the stall.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << request->Error();
}

TEST_F(WebClientTest, PlainHttpAwayFromThisMachineIsRefusedBeforeAnythingIsSent) {
    WebClient client;
    // A public name, an address on a private network, a scheme other than HTTP even though it
    // points at this machine, and text that is no address at all.
    for (const char* url : {"http://example.com/index.php?index=get_time", "http://10.1.2.3/",
                            "ftp://127.0.0.1/", "not a url"}) {
        log_.ClearRecent();
        auto request = client.Get(url);
        // Done before any poll: nothing was sent.
        ASSERT_TRUE(request->Done()) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_THAT(request->Error(), StartsWith("refused")) << url;
        // A refused request never joins those in flight, so there is nothing for a later poll to
        // do.
        EXPECT_EQ(client.InFlight(), 0u);
        const auto failures = Failures();
        ASSERT_EQ(failures.size(), 1u) << url;
        EXPECT_EQ(failures[0].level, Log::Level::Error);
        EXPECT_THAT(failures[0].text, HasSubstr(url));
    }
    // Post makes the same check as Get, so a form can't leave the machine unencrypted either.
    auto post = client.Post("http://example.com/appserver/index.php/GetADConfig", {{"did", "x"}});
    EXPECT_TRUE(post->Done());
    EXPECT_TRUE(post->IsNetworkError());
}

// A certificate made for the test, for 127.0.0.1.
struct TestCertificate {
    // Comes first because the two paths below are built from it, and members are initialised in
    // the order they are declared.
    TempFolder folder{"kt-tls"};
    std::string cert = (folder / "cert.pem").string();
    std::string key = (folder / "key.pem").string();
    // Makes the certificate and its key, despite sounding like a question. Until it has returned
    // true, the two paths name files that don't exist. False means that openssl is absent or
    // failed.
    bool Made() const {
        // The address goes into subjectAltName because that is where a client looks when it
        // connects to an IP address. -nodes leaves the key without a passphrase, so the server can
        // load it unattended. The output is thrown away; only the exit status counts.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + cert + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(WebClientTest, HttpsIsTrustedOnlyThroughTheSystemOrTheBundleNamed) {
    // A server that speaks no TLS at all.
    WebClient client;
    // The port is that of the plain HTTP server, so the TLS handshake can't succeed. The client
    // must not fall back to plain HTTP.
    auto plain = client.Get("https://127.0.0.1:" + std::to_string(server_.Port()) + "/");
    ASSERT_TRUE(PollUntilDone(client, *plain));
    EXPECT_TRUE(plain->IsNetworkError());
    EXPECT_EQ(plain->Text(), "");

    // A server whose certificate no authority signed.
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Made()) << "openssl could not make a certificate";
    auto https = LoopbackServer::Https(certificate.cert, certificate.key);
    https->Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(https->Start());
    // The client from above has no bundle named, so a certificate that signed itself leads to no
    // authority it knows.
    auto selfSigned = client.Get(https->Url("/"));
    ASSERT_TRUE(PollUntilDone(client, *selfSigned));
    EXPECT_TRUE(selfSigned->IsNetworkError());
    EXPECT_THAT(selfSigned->Error(), HasSubstr("certificate"));
    EXPECT_EQ(selfSigned->Text(), "");

    // The same server, with its certificate named as the one to trust.
    WebClient trusting(WebClient::Limits{},
                       {.caBundle = certificate.cert, .redirectsToOtherHosts = false});
    // Twice with one client, so that a later request is covered as well as the first.
    for (int i = 0; i < 2; ++i) {
        auto trusted = trusting.Get(https->Url("/"));
        ASSERT_TRUE(PollUntilDone(trusting, *trusted));
        EXPECT_FALSE(trusted->IsNetworkError()) << trusted->Error();
        EXPECT_EQ(trusted->Text(), "secret");
    }
    // ... which trusts nothing else in its place.
    TestCertificate other;
    ASSERT_TRUE(other.Made());
    // The second certificate has the same subject and address as the server's and differs in its
    // key. A match by name alone would let this request through.
    WebClient trustingAnother(WebClient::Limits{},
                              {.caBundle = other.cert, .redirectsToOtherHosts = false});
    auto untrusted = trustingAnother.Get(https->Url("/"));
    ASSERT_TRUE(PollUntilDone(trustingAnother, *untrusted));
    EXPECT_TRUE(untrusted->IsNetworkError());
}

TEST_F(WebClientTest, HttpsToAServerThatNeverAnswersFailsWithinTheConnectTimeout) {
    // Listening, so the connection is made, but nothing ever accepts it: the TLS handshake
    // gets no answer.
    const SilentPort silent;
    // Guards the test itself: without a listening port the connection would fail at once for
    // another reason.
    ASSERT_GT(silent.Port(), 0);

    WebClient::Limits limits;
    // The connection itself succeeds, so this limit has to cover the TLS handshake too for the
    // request to end in time.
    limits.connectTimeout = milliseconds(300);
    WebClient client(limits);
    const auto started = Clock::now();
    auto request = client.Get("https://127.0.0.1:" + std::to_string(silent.Port()) +
                              "/index.php?index=get_time");
    Clock::duration longestPoll{};
    while (!request->Done() && Clock::now() - started < std::chrono::seconds(10)) {
        const auto before = Clock::now();
        client.Poll();
        longestPoll = std::max(longestPoll, Clock::now() - before);
        std::this_thread::sleep_for(milliseconds(2));
    }
    ASSERT_TRUE(request->Done());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    // A handshake that waits for an answer must not block the poll, just as a stalled answer must
    // not.
    EXPECT_LT(longestPoll, milliseconds(20));
}

TEST_F(WebClientTest, CancelEndsARequestAtOnceAndAClosedClientEndsTheRest) {
    // Counts the requests that have reached the server, raised by handlers that may run at the
    // same time.
    std::atomic<int> arrived{0};
    server_.Routes().Get("/stall", [&](const httplib::Request&, httplib::Response& response) {
        ++arrived;
        server_.Stall(milliseconds(20000));
        response.set_content("too late", "text/plain");
    });
    // Declared outside the block so that both requests outlive the client and can still be read
    // after it is gone.
    std::shared_ptr<WebRequest> cancelled, leftOver;
    {
        WebClient client;
        cancelled = client.Get(server_.Url("/stall"));
        leftOver = client.Get(server_.Url("/stall"));
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        // Waits until both requests are being served, so what gets cancelled below is a running
        // transfer and not one still waiting to be sent.
        while (arrived < 2 && Clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(milliseconds(1));
        }
        ASSERT_EQ(arrived, 2);

        cancelled->Cancel();
        // Checked with no poll in between: Cancel finishes the request by itself.
        EXPECT_TRUE(cancelled->Done());
        EXPECT_TRUE(cancelled->IsNetworkError());
        EXPECT_EQ(cancelled->Error(), "cancelled");
        // After this poll only the other request is counted, and cancelling one has not disturbed
        // it.
        client.Poll();
        EXPECT_EQ(client.InFlight(), 1u);
        EXPECT_FALSE(leftOver->Done());
    }
    // Nobody cancelled this one. The end of the block destroyed the client, which finished the
    // request so that a holder does not wait forever.
    EXPECT_TRUE(leftOver->Done());
    EXPECT_TRUE(leftOver->IsNetworkError());
    EXPECT_THAT(leftOver->Error(), StartsWith("cancelled"));
    // Cancelling a finished request changes nothing: the reason still names the closed client and
    // is not replaced by a plain "cancelled".
    leftOver->Cancel();
    EXPECT_THAT(leftOver->Error(), StartsWith("cancelled: the web client closed"))
        << "a finished request stays as it ended";
}

// Takes the address by value because a coroutine keeps its parameters across a wait, and a
// reference to a temporary would dangle. The slot is filled before the wait and `seen` only after
// it, so the caller can tell how far the task has come.
engine::Task FetchOnce(WebClient* client, std::string url, std::shared_ptr<WebRequest>* slot,
                       std::optional<std::string>* seen) {
    *slot = client->Get(url);
    // The task's own share keeps the request alive while it waits, whatever happens to the
    // caller's slot.
    std::shared_ptr<WebRequest> request = *slot;
    co_await WebRequest::Finished(request);
    *seen = request->Text();
}

TEST_F(WebClientTest, AFrameTaskWaitingForARequestResumesInTheFrameItIsDone) {
    server_.Routes().Get("/time", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("1700000000", "text/plain");
    });
    engine::Scene scene;
    engine::GameLoop loop(scene);
    WebClient client;
    // From here on the loop polls the client in each Step; this test never calls Poll itself.
    loop.SetWebClient(&client);
    engine::TaskGroup tasks(loop.Tasks());
    std::shared_ptr<WebRequest> request;
    std::optional<std::string> seen;
    // Starting the task runs it as far as its wait, so the slot is already filled when the next
    // line looks at it.
    tasks.Start(FetchOnce(&client, server_.Url("/time"), &request, &seen));
    ASSERT_TRUE(request);

    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!request->Done() && Clock::now() < deadline) {
        EXPECT_FALSE(seen) << "the task waits while the request runs";
        loop.Step(1.0 / 60.0);
        std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_TRUE(request->Done());
    // No Step follows the one that finished the request. The text can only be here if that Step
    // polled the client first and ran the waiting tasks afterwards.
    EXPECT_EQ(seen, std::optional<std::string>("1700000000"))
        << "resumed by the same frame's tasks";
}

}  // namespace
