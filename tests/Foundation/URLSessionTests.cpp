/*
 * Tests the URL loading session against local loopback servers, files on disk and malformed
 * addresses, covering statuses, redirects and their policy, time limits, body size limits, offline
 * mode, asynchronous tasks, cancellation and process exit. The helpers at the top turn Data into
 * text, parse address strings, and run one synchronous load that must throw an NSError in the URL
 * error domain, returning its code. Each test builds its own servers and usually its own session;
 * a few use the shared session, whose defaults one test checks. Tests that touch process-wide
 * state, the shared clock and the offline switch, set it back before they end. Tests that start
 * asynchronous tasks wait for the global queues afterwards, so no queued work outlives the locals
 * their callbacks capture by reference.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <thread>

#include <curl/curl.h>

#include "Dispatch/Clock.hpp"
#include "Dispatch/DispatchQueue.hpp"
#include "Runtime/MainActor.hpp"
#include "Foundation/URLSession.hpp"
#include "TestSupport/LoopbackServer.hpp"

using namespace Foundation;

namespace {

// Copies the bytes one for one into a string, so bodies can be compared as text; nothing is
// decoded.
std::string text(const Data& data) { return std::string(data.begin(), data.end()); }

// Calling value() throws if the string does not parse, so a bad literal fails the test at once
// instead of loading some other address.
URL url(const std::string& s) { return URL::fromString(s).value(); }

// A load that succeeds is recorded as a failure and gives 0. An exception other than NSError
// passes out of this helper and fails the test by itself.
long errorCode(URLSession& session, const URL& target) {
    try {
        session.data(target);
    } catch (const NSError& error) {
        EXPECT_EQ(error.domain(), NSURLErrorDomain);
        return error.code();
    }
    ADD_FAILURE() << "loaded " << target.absoluteString();
    return 0;
}

}  // namespace

TEST(URLSession, LoadsFromALoopbackServer) {
    LoopbackServer server([](const std::string& request) {
        // The trailing space matches only the exact path in the request line, so a longer path
        // such as /missingX falls through to the 200 answer.
        if (request.starts_with("GET /missing ")) return LoopbackServer::response(404, "no such page");
        if (request.starts_with("GET /old ")) return LoopbackServer::response(302, "", "Location: /feed.xml\r\n");
        return LoopbackServer::response(200, "<rss>1.2</rss>");
    });
    // A zero port stops the test here, before any load is tried against it.
    ASSERT_NE(server.port(), 0);
    URLSession session;

    auto [data, response] = session.data(url(server.url("/feed.xml")));
    EXPECT_EQ(text(data), "<rss>1.2</rss>");
    EXPECT_EQ(response.statusCode, 200);
    // Without a redirect, the response's url is the address that was asked for.
    EXPECT_EQ(response.url.absoluteString(), server.url("/feed.xml"));

    auto [page, notFound] = session.data(url(server.url("/missing")));
    // A 404 comes back as data and a response, not as a thrown error.
    EXPECT_EQ(text(page), "no such page");  // a status is not an error
    EXPECT_EQ(notFound.statusCode, 404);

    auto [moved, redirected] = session.data(url(server.url("/old")));
    EXPECT_EQ(text(moved), "<rss>1.2</rss>");
    // After a redirect, the response names the final address and not /old.
    EXPECT_EQ(redirected.url.absoluteString(), server.url("/feed.xml"));

    const auto requests = server.requests();
    // Four requests in all: /feed.xml, /missing, /old and the /feed.xml that the 302 led to,
    // because the session follows the redirect itself.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].starts_with("GET /feed.xml HTTP/1.1\r\n")) << requests[0];
}

TEST(URLSession, NetworkFailuresAreErrorsAndNeverHang) {
    URLSession session;
    // The second limit is the one the timeout message quotes, as the next test shows, so the
    // silent server below fails in about 0.3 seconds.
    session.setTimeouts(2, 0.3);
    EXPECT_EQ(errorCode(session, url("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/")),
              URLError::cannotConnectToHost);

    // The handler answers nothing, so only the request time limit can end this load.
    LoopbackServer silent([](const std::string&) { return std::string(); });
    EXPECT_EQ(errorCode(session, url(silent.url("/slow"))), URLError::timedOut);

    // The body stops 95 bytes short of its declared Content-Length of 100; this must be reported
    // as a lost connection, not as a short success.
    LoopbackServer hangUp([](const std::string&) { return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"); });
    EXPECT_EQ(errorCode(session, url(hangUp.url("/"))), URLError::networkConnectionLost);
}

// A server that takes the request and never answers: the load ends at its one time limit, in
// one wording whatever the limit, and the limit runs on the shared clock: on virtual time, not
// before the clock gets there, and within a moment once it has.
TEST(URLSession, AServerThatNeverAnswersEndsTheLoadAtItsTimeLimitInOneWording) {
    // Joins the error code and its text into one string, or gives "loaded", so the whole wording
    // is compared in one check.
    const auto told = [](URLSession& session, const URL& target) {
        try {
            session.data(target);
        } catch (const NSError& error) {
            return std::to_string(error.code()) + ": " + error.what();
        }
        return std::string("loaded");
    };
    URLSession session;
    {
        // Scoped so this real-time server is destroyed before the virtual-clock part begins.
        LoopbackServer silent([](const std::string&) { return std::string(); });
        session.setTimeouts(2, 0.3);
        EXPECT_EQ(told(session, url(silent.url("/slow"))),
                  std::to_string(URLError::timedOut) + ": the server did not answer within 0.3 seconds (" + silent.url("/slow") + ")");
    }

    // The destructor puts the shared clock back on real time even when a fatal assertion returns
    // early, so later tests never inherit virtual time.
    struct RealTimeAfter {
        ~RealTimeAfter() { Dispatch::Clock::shared().useRealTime(); }
    } realTimeAfter;
    auto& clock = Dispatch::Clock::shared();
    // Virtual time starts at 1000; with the 30 second limit set next, the load is due to end at
    // 1030.
    clock.useVirtualTime(1000);
    session.setTimeouts(2, 30);
    // The server lets go by itself well after the test has looked.
    LoopbackServer silent([](const std::string&) { return std::string(); }, "", std::chrono::seconds(8));
    // The flag is atomic because the load thread writes it while this thread polls it. The outcome
    // string is read only after join.
    std::atomic<bool> ended{false};
    std::string outcome;
    std::thread load([&] {
        outcome = told(session, url(silent.url("/slow")));
        ended = true;
    });
    // Polls every 5 ms of real time for at most the given seconds and returns the last check, so a
    // clock that never reaches the load fails the test instead of hanging it.
    const auto until = [](const std::function<bool()>& condition, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return condition();
    };
    // The clock is moved only after the server has the request, so the load is already waiting on
    // its limit when time jumps.
    EXPECT_TRUE(until([&] { return silent.requests().size() == 1 || ended; }, 5));
    // This is half a second short of 1030. If the load ends within the next 0.3 real seconds, it
    // did not wait for virtual time.
    clock.setVirtualNow(1029.5);
    EXPECT_FALSE(until([&] { return ended.load(); }, 0.3)) << "ended before its time";
    // This is just past 1029.5 + 0.5 = 1030, so the load must now end within a moment of real
    // time.
    clock.setVirtualNow(1030.01);
    EXPECT_TRUE(until([&] { return ended.load(); }, 3)) << "still loading past its time";
    load.join();
    // The message quotes 30, the limit set on the virtual clock, not any span of real time that
    // passed.
    EXPECT_EQ(outcome, std::to_string(URLError::timedOut) + ": the server did not answer within 30 seconds (" + silent.url("/slow") + ")");
}

// A server's redirect to a file: address must be refused as unsupported, so the secret file is
// never read through the session.
TEST(URLSession, RedirectsNeverLeaveHTTP) {
    const std::string secret = testing::TempDir() + "urlsession-secret.txt";
    std::ofstream(secret) << "SECRET";
    LoopbackServer server([&](const std::string&) {
        return LoopbackServer::response(302, "", "Location: file://" + secret + "\r\n");
    });
    URLSession session;
    EXPECT_EQ(errorCode(session, url(server.url("/"))), URLError::unsupportedURL);
    std::filesystem::remove(secret);
}

TEST(URLSession, LoadsFileURLsAndRejectsOtherSchemes) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "urlsession-files";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "feed.xml") << "<rss/>";
    // Uses the shared session, whose default limits are checked at the end of this test.
    URLSession& session = URLSession::shared();

    auto [data, response] = session.data(URL::fileURLWithPath((dir / "feed.xml").string()));
    EXPECT_EQ(text(data), "<rss/>");
    // A file load carries no HTTP status, so the response's statusCode converts to false.
    EXPECT_FALSE(response.statusCode);
    EXPECT_EQ(errorCode(session, URL::fileURLWithPath((dir / "none.xml").string())), URLError::fileDoesNotExist);
    EXPECT_EQ(errorCode(session, URL::fileURLWithPath(dir.string())), URLError::fileIsDirectory);
    EXPECT_EQ(errorCode(session, url("vantrelzellow://openAndUpdate")), URLError::unsupportedURL);
    EXPECT_EQ(errorCode(session, url("ftp://127.0.0.1/x")), URLError::unsupportedURL);
    // A relative address has no scheme to load by, and it gets the same code as an unknown scheme.
    EXPECT_EQ(errorCode(session, url("relative/path")), URLError::unsupportedURL);
    // An http address with an empty host is a bad URL, which is a different code from an
    // unsupported scheme.
    EXPECT_EQ(errorCode(session, url("http:///nohost")), URLError::badURL);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(session.connectTimeout(), 10);
    EXPECT_EQ(session.requestTimeout(), 30);
}

TEST(URLSession, DataTaskCompletesOnAGlobalQueue) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::response(200, "async"); });
    URLSession session;
    struct Outcome {
        std::optional<Data> data;
        std::optional<URLResponse> response;
        std::optional<NSError> error;
        bool onMainThread;
    };
    // One promise per task, because the two tasks may complete in either order.
    std::promise<Outcome> loaded, failed;
    session.dataTask(url(server.url("/")), [&](auto data, auto response, auto error) {
        loaded.set_value({std::move(data), std::move(response), std::move(error), Runtime::isMainThread()});
    });
    // A file that cannot be read is reported through the completion's error and is not thrown.
    session.dataTask(URL::fileURLWithPath("/nonexistent/file"), [&](auto data, auto response, auto error) {
        failed.set_value({std::move(data), std::move(response), std::move(error), Runtime::isMainThread()});
    });
    auto first = loaded.get_future();
    auto second = failed.get_future();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Outcome ok = first.get(), bad = second.get();
    EXPECT_EQ(text(ok.data.value()), "async");
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_FALSE(ok.error);
    // The completion runs on a worker thread, not on the main thread.
    EXPECT_FALSE(ok.onMainThread);
    EXPECT_FALSE(bad.data);
    EXPECT_EQ(bad.error->code(), URLError::fileDoesNotExist);
    // Waits for the global queues to drain, so no worker still touches the promises after this
    // test destroys them.
    Dispatch::DispatchQueue::waitForGlobalQueues();
}

TEST(URLSession, OfflineEveryLoadFailsAtOnceWithoutAWorker) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::response(200, "online"); });
    const std::string file = testing::TempDir() + "urlsession-offline.txt";
    std::ofstream(file) << "local";
    URLSession session;
    const auto caller = std::this_thread::get_id();
    // The offline switch is static, so it also governs the shared session checked below.
    URLSession::setOffline(true);
    // A loopback address, a local file and a remote https address all fail the same way, so even
    // file loads are refused while offline.
    for (const URL& target : {url(server.url("/")), URL::fileURLWithPath(file), url("https://updates.example.com/feed.xml")}) {
        EXPECT_EQ(errorCode(session, target), URLError::notConnectedToInternet) << target.absoluteString();
        EXPECT_EQ(errorCode(URLSession::shared(), target), URLError::notConnectedToInternet);
        std::optional<long> code;
        // The callback writes to code by reference and is checked as soon as dataTask returns.
        // Offline, it must therefore run on the calling thread before dataTask returns.
        session.dataTask(target, [&](auto data, auto, auto error) {
            EXPECT_FALSE(data);
            EXPECT_EQ(std::this_thread::get_id(), caller);
            code = error ? error->code() : 0;
        });
        EXPECT_EQ(code, URLError::notConnectedToInternet) << "completed before dataTask returned";
    }
    URLSession::setOffline(false);
    // Nothing reached the server while offline, whichever entry point was used.
    EXPECT_TRUE(server.requests().empty());
    // Once the switch is back off, the same session loads normally.
    EXPECT_EQ(text(session.data(url(server.url("/"))).first), "online");
    std::filesystem::remove(file);
}

namespace {

// A gzip stream of zeros that never ends: after `head`, every `period` is eight back-references
// of 258 bytes each, 2064 bytes inflated from 13 sent.
struct InflatingStream {
    std::string head, period;
};

InflatingStream endlessZeros() {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // pending collects bits into the next byte, and count tracks how many it holds; bits pushes a
    // full byte at eight and starts again.
    unsigned pending = 0;
    int count = 0;
    const auto bits = [&](unsigned value, int n) {  // least significant first
        for (int i = 0; i < n; ++i) {
            pending |= ((value >> i) & 1u) << count;
            if (++count == 8) {
                out.push_back(char(pending));
                pending = 0;
                count = 0;
            }
        }
    };
    const auto code = [&](unsigned value, int n) {  // Huffman codes go most significant first
        for (int i = n - 1; i >= 0; --i) bits(value >> i, 1);
    };
    const auto repeat = [&] {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    };
    // The head is 1 + 2 + 8 + 13 = 24 bits, which is exactly three bytes after the header, so the
    // period starts on a byte boundary.
    bits(0, 1);      // not the last block
    bits(1, 2);      // fixed codes
    code(0x30, 8);   // a literal zero
    repeat();        // byte aligned from here on
    // The head is copied out, and out is cleared so it collects only the period's bytes.
    InflatingStream stream{out, {}};
    out.clear();
    // Eight repeats of 13 bits are 104 bits, which is exactly 13 bytes, so the period can be sent
    // again and again with no bits left over. The block is never marked last, so the stream never
    // ends.
    for (int i = 0; i < 8; ++i) repeat();
    stream.period = out;
    return stream;
}

}  // namespace

TEST(URLSession, ABodyPastTheLimitFailsAsSoonAsItShowsHoweverItComes) {
    constexpr std::size_t limit = 64 * 1024;
    const std::string filler(4096, 'x');
    const InflatingStream zeros = endlessZeros();
    struct Case {
        const char* what;
        std::string response;
        std::string endlessTail;
    };
    // The first case ends only when the connection closes, and the second declares ten billion
    // bytes. The third sends a small gzip stream whose inflated size has no end.
    const Case cases[] = {
        {"a body that never ends", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", filler},
        {"a declared length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n", filler},
        {"a small compressed body that inflates without end",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" + zeros.head, zeros.period},
    };
    URLSession session;
    // An empty optional means the session has no body limit.
    EXPECT_FALSE(session.maximumBodySize()) << "unlimited unless set";
    session.setMaximumBodySize(limit);
    session.setTimeouts(2, 5);  // without the limit these would time out, not fail at once
    for (const Case& c : cases) {
        // Each case gets its own server, which is destroyed at the end of the iteration.
        LoopbackServer server([&](const std::string&) { return c.response; }, c.endlessTail);
        EXPECT_EQ(errorCode(session, url(server.url("/feed.xml"))), URLError::dataLengthExceedsMaximum) << c.what;
    }
}

TEST(URLSession, TheLimitHoldsTheLastByteForEveryScheme) {
    constexpr std::size_t limit = 1000;
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "urlsession-limit";
    std::filesystem::create_directories(dir);
    URLSession session;
    session.setMaximumBodySize(limit);
    // Exactly 1000 bytes must load and 1001 bytes must fail, over HTTP and from a file alike.
    for (const std::size_t size : {limit, limit + 1}) {
        const std::string body(size, 'a');
        LoopbackServer server([&](const std::string&) { return LoopbackServer::response(200, body); });
        // The file is rewritten with each size, so it holds 1001 bytes after the loop.
        std::ofstream(dir / "body") << body;
        for (const URL& target : {url(server.url("/")), URL::fileURLWithPath((dir / "body").string())}) {
            if (size == limit) {
                EXPECT_EQ(session.data(target).first.size(), limit) << target.absoluteString();
            } else {
                EXPECT_EQ(errorCode(session, target), URLError::dataLengthExceedsMaximum) << target.absoluteString();
            }
        }
    }
    // Clearing the limit with nullopt lets the same 1001-byte file load in full.
    session.setMaximumBodySize(std::nullopt);
    EXPECT_EQ(session.data(URL::fileURLWithPath((dir / "body").string())).first.size(), limit + 1);
    std::filesystem::remove_all(dir);
}

// Every session follows redirects to web addresses only, never from https down to http; a
// session's own policy may refuse more, before anything of the new address is looked up.
TEST(URLSession, RedirectsKeepToTheRulesAndTheSessionsPolicy) {
    struct Case {
        const char* from;
        const char* to;
        bool follows;
    } cases[] = {
        {"https://a.example/", "https://b.example/", true},   {"http://a.example/", "https://a.example/", true},
        {"http://a.example/", "http://b.example/", true},     {"https://a.example/", "http://a.example/", false},
        {"HTTPS://a.example/", "HTTP://a.example/", false},   {"https://a.example/", "file:///etc/passwd", false},
        {"http://a.example/", "ftp://a.example/", false},     {"http://a.example/", "vantrelzellow://openAndUpdate", false},
    };
    // The static rule is checked on its own, without any session. The upper-case pair shows that
    // schemes are compared without regard to case.
    for (const auto& c : cases) EXPECT_EQ(URLSession::followsRedirect(url(c.from), url(c.to)), c.follows) << c.from << " to " << c.to;

    LoopbackServer other([](const std::string&) { return LoopbackServer::response(200, "other"); }, "", std::chrono::seconds(10),
                         "127.0.0.2");
    LoopbackServer server([&](const std::string& request) {
        if (request.starts_with("GET /here ")) return LoopbackServer::response(307, "", "Location: /feed.xml\r\n");
        if (request.starts_with("GET /loop ")) return LoopbackServer::response(302, "", "Location: /loop\r\n");
        if (request.starts_with("GET /other ")) return LoopbackServer::response(302, "", "Location: " + other.url("/") + "\r\n");
        return LoopbackServer::response(200, "feed");
    });
    URLSession session;
    std::vector<std::string> asked;
    // The policy records each question it is asked and allows only redirects that stay on the same
    // host.
    session.setRedirectPolicy([&](const URL& from, const URL& to) {
        asked.push_back(from.path() + " to " + to.absoluteString());
        return from.host() == to.host();
    });
    EXPECT_EQ(text(session.data(url(server.url("/here"))).first), "feed");
    // The policy was asked once, with the path it came from and the full address it led to.
    EXPECT_EQ(asked, std::vector<std::string>{"/here to " + server.url("/feed.xml")});
    // A redirect the policy refuses gives the same code as a redirect to a forbidden scheme.
    EXPECT_EQ(errorCode(session, url(server.url("/other"))), URLError::unsupportedURL);
    EXPECT_TRUE(other.requests().empty()) << "the refused address is never asked";
    // /loop points at itself on the same host, so the policy keeps allowing it until the session's
    // own redirect count ends the load.
    EXPECT_EQ(errorCode(session, url(server.url("/loop"))), URLError::httpTooManyRedirects);
    // A fresh session has no policy, so only the static rules apply and the redirect to the other
    // host is followed.
    EXPECT_EQ(text(URLSession().data(url(server.url("/other"))).first), "other") << "without a policy it is followed";
}

// An address a server sent is named in a message in quotes and cut short, however long: a
// redirect refused, and a load that failed where a redirect led. The address the load was asked
// for is named as it is.
TEST(URLSession, AServersAddressInAMessageIsQuotedAndCutShort) {
    std::string path;
    // The path is 16000 copies of "/a", 32000 characters in all.
    for (int i = 0; i < 16000; ++i) path += "/a";
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + path;
    LoopbackServer server([&](const std::string& request) {
        if (request.starts_with("GET /away ")) return LoopbackServer::response(302, "", "Location: http://x.invalid" + path + "\r\n");
        return LoopbackServer::response(302, "", "Location: " + closed + "\r\n");
    });
    URLSession session;
    session.setRedirectPolicy([](const URL&, const URL& to) { return to.host() != "x.invalid"; });
    struct Case {
        std::string asked, ending;
    } cases[] = {
        {server.url("/away"), "the redirect from " + server.url("/away") + " to \"http://x.invalid/a/a/a/a/a/a/a/a/a/a/a/a...\" is not followed"},
        {server.url("/closed"), " (\"" + closed.substr(0, 40) + "...\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        try {
            session.data(url(c.asked));
            ADD_FAILURE() << "loaded";
        } catch (const NSError& error) {
            const std::string told = error.localizedDescription();
            EXPECT_TRUE(told.ends_with(c.ending)) << told.substr(0, 400);
            // The message stays under 300 characters, although the quoted addresses run past
            // 32000.
            EXPECT_LT(told.size(), 300u);
        }
    }
}

// An answer with a header longer than the network library takes (a redirect to an address of a
// megabyte) is told as what it is, an answer too large, and not as a lack of memory; a header
// just within the limit is read as ever.
TEST(URLSession, AnAnswerWithAHeaderPastTheLibrarysLimitIsTooLarge) {
    // Grows the address by "/a" while it stays within size. For example, a size of 20 gives 16, 18
    // and then 20 characters, and stops because 22 would be too long.
    const auto address = [](std::size_t size) {
        std::string a = "http://x.invalid";
        while (a.size() + 2 <= size) a += "/a";
        return a;
    };
    struct Case {
        const char* what;
        std::string header;
        long code;
        std::string told;  // its start
    } cases[] = {
        {"a redirect to an address of a megabyte", "Location: " + address(1 << 20), URLError::dataLengthExceedsMaximum,
         "The server\u2019s answer is too large: a header in it is longer than the " + std::to_string(CURL_MAX_HTTP_HEADER) +
             " bytes the network library takes ("},
        {"a header of a megabyte", "X-Padding: " + std::string(1 << 20, 'p'), URLError::dataLengthExceedsMaximum,
         "The server\u2019s answer is too large"},
        {"a redirect to an address within the limit", "Location: " + address(CURL_MAX_HTTP_HEADER - 1000), URLError::unsupportedURL,
         "the redirect from "},
    };
    URLSession session;
    // Refusing x.invalid lets the header that fits end in a known refusal, without a lookup of
    // that host.
    session.setRedirectPolicy([](const URL&, const URL& to) { return to.host() != "x.invalid"; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server([&](const std::string&) { return LoopbackServer::response(302, "", c.header + "\r\n"); });
        try {
            session.data(url(server.url("/feed.xml")));
            ADD_FAILURE() << "loaded";
        } catch (const NSError& error) {
            EXPECT_EQ(error.code(), c.code);
            const std::string told = error.localizedDescription();
            EXPECT_EQ(told.substr(0, c.told.size()), c.told);
            // The message ends either with the requested address in parentheses or with the
            // refusal of the redirect.
            EXPECT_TRUE(told.ends_with(server.url("/feed.xml") + ")") || told.ends_with("is not followed")) << told.substr(0, 300);
            EXPECT_LT(told.size(), 300u);
        }
    }
}

// A cancelled task ends its load at once with the cancelled error, whatever the server does.
TEST(URLSession, ACancelledTaskEndsItsLoad) {
    // The server holds the connection for up to sixty seconds, far past the five second wait
    // below, so only cancellation can end the load in time.
    LoopbackServer silent([](const std::string&) { return std::string(); }, "", std::chrono::seconds(60));
    URLSession session;
    std::promise<std::optional<NSError>> ended;
    auto task = session.dataTask(url(silent.url("/")), [&](auto, auto, auto error) { ended.set_value(error); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The task is cancelled only once the server has its request, so the cancel hits a load that
    // is in flight.
    while (silent.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(silent.requests().size(), 1u);
    EXPECT_FALSE(task->isCancelled());
    task->cancel();
    auto result = ended.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto error = result.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), URLError::cancelled);
    // Drains the global queues so the completion's work is finished before the promise goes out of
    // scope.
    Dispatch::DispatchQueue::waitForGlobalQueues();
}

// The process ends at once with a load in flight: the pool's workers give their loads up when
// it stops, instead of holding the exit until the server lets go (the load's time limit is
// thirty seconds; the alarm ends the process after two).
TEST(URLSessionDeathTest, TheProcessEndsWithALoadInFlight) {
    // The block runs in a child process. alarm(2) kills it with a signal if the exit takes longer
    // than two seconds, and then exit code 0 is not seen.
    EXPECT_EXIT(
        {
            LoopbackServer silent([](const std::string&) { return std::string(); }, "", std::chrono::seconds(60));
            URLSession::shared().dataTask(url(silent.url("/")), [](auto, auto, auto) {});
            while (silent.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::alarm(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
