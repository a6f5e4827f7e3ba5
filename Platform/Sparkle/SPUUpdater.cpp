/*
 * Runs one update check at a time on the main thread: checkForUpdates refuses before start, joins
 * a running check, and resolves the feed address, which a loopback redirect may replace. load()
 * then starts a URLSession task whose callback parses and compares off the main thread and posts a
 * plain outcome back to the main queue, where finish() clears the in-progress state and tells the
 * user driver. A load counter and a weak reference make callbacks of an abandoned check or a
 * destroyed updater drop out. The event observer and redirect setting are process-wide.
 */
#include "Sparkle/SPUUpdater.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Dispatch/DispatchQueue.hpp"
#include "Foundation/QuotedText.hpp"
#include "Foundation/Strings.hpp"
#include "Foundation/URLSession.hpp"
#include "Runtime/MainActor.hpp"
#include "Sparkle/SPUUpdaterDelegate.hpp"
#include "Sparkle/SUAppcast.hpp"
#include "Sparkle/SUErrors.hpp"
#include "Sparkle/SUStandardVersionComparator.hpp"

namespace Sparkle {

namespace {

// A function-local static, so the observer exists before any updater is made, whatever the order
// of static initialisation.
SPUUpdater::EventObserver& observer() {
    static SPUUpdater::EventObserver o;
    return o;
}

std::mutex redirectMutex;
// An empty outer optional means not yet decided; an empty inner one means decided with no
// redirect. setFeedRedirect fills the outer one, so an explicit nullopt overrides the environment.
std::optional<std::optional<std::string>>& redirectSetting() {
    static std::optional<std::optional<std::string>> setting;
    return setting;
}

std::optional<std::string> redirect() {
    std::lock_guard lock(redirectMutex);
    auto& s = redirectSetting();
    if (!s) {
        // Read once, on first use, under the mutex; an empty variable counts as unset.
        const char* env = std::getenv("VZ_UPDATE_FEED_REDIRECT");
        s = env && *env ? std::optional<std::string>(env) : std::nullopt;
    }
    return *s;
}

std::string infoString(const Foundation::Bundle* bundle, const char* key) {
    const Foundation::PropertyList* value = bundle ? bundle->objectForInfoDictionaryKey(key) : nullptr;
    const std::string* s = value ? value->string() : nullptr;
    return s ? *s : std::string();
}

Foundation::NSError error(SUError code, const std::string& description) {
    return Foundation::NSError(SUSparkleErrorDomain, code, description);
}

void logFailure(const Foundation::NSError& e) { std::fprintf(stderr, "Sparkle: update check failed: %s\n", e.what()); }

// The host as an address: a name that merely starts like one ("127.0.0.1.example.invalid")
// is a name to look up, not this computer.
bool isLoopback(const Foundation::URL& url) {
    const std::string scheme = Foundation::lowercased(url.scheme().value_or(""));
    if (scheme != "http" && scheme != "https") return false;
    const std::string host = url.host().value_or("");
    if (Foundation::lowercased(host) == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool sameHost(const Foundation::URL& a, const Foundation::URL& b) {
    return Foundation::lowercased(a.host().value_or("")) == Foundation::lowercased(b.host().value_or(""));
}

// A feed is a few hundred kilobytes at most; a server that sends far more sends no feed. The
// session's time limit is the check's one deadline.
Foundation::URLSession& feedSession() {
    static Foundation::URLSession* session = [] {
        auto* made = new Foundation::URLSession;  // outlives loads still running at exit
        made->setMaximumBodySize(SPUUpdater::feedSizeLimit);
        made->setTimeouts(10, SPUUpdater::feedTimeLimit);
        // The tests' server on this computer never sends a check elsewhere.
        made->setRedirectPolicy([](const Foundation::URL& from, const Foundation::URL& to) {
            return !isLoopback(from) || sameHost(from, to);
        });
        return made;
    }();
    return *session;
}

// A version as the alert quotes it: a hostile feed may send a page of text as one.
std::string quoted(const std::string& version) { return "\xE2\x80\x9C" + Foundation::shortenedText(version) + "\xE2\x80\x9D"; }

Foundation::NSError unreadable(const SUAppcastItem& item) {
    return error(SUAppcastError, "The update feed\xE2\x80\x99s version " + quoted(item.displayVersionString) + " cannot be read.");
}

// The feed's newest item against the running version. "Up to date" needs every version read,
// since one the weights cannot order might be the newer one.
bool offersNewer(const SUAppcast& appcast, const SUAppcastItem& best, const std::string& current) {
    // The best item's version must be readable even when it is newer; the other items are checked
    // only when the answer would be "up to date".
    if (!SUStandardVersionComparator::canRead(best.displayVersionString)) throw unreadable(best);
    if (SUStandardVersionComparator::compareVersions(best.displayVersionString, current) > 0) return true;
    for (const auto& item : appcast.items())
        if (!SUStandardVersionComparator::canRead(item.displayVersionString)) throw unreadable(item);
    return false;
}

}  // namespace

SPUUpdater::Ptr SPUUpdater::make(std::shared_ptr<Foundation::Bundle> hostBundle, std::shared_ptr<SPUUserDriver> userDriver,
                                 const std::shared_ptr<Runtime::NSObject>& delegate) {
    auto updater = Runtime::make<SPUUpdater>();
    updater->hostBundle_ = std::move(hostBundle);
    updater->userDriver_ = std::move(userDriver);
    updater->delegate_ = delegate;
    // Sent after the fields are set, so an observer sees a complete updater.
    updater->notify(Event::created);
    return updater;
}

SPUUpdater::~SPUUpdater() {
    // A load still running is cancelled; its callback returns early on a cancelled error.
    if (task_) task_->cancel();
}

void SPUUpdater::setEventObserver(EventObserver o) { observer() = std::move(o); }

void SPUUpdater::setFeedRedirect(std::optional<std::string> url) {
    std::lock_guard lock(redirectMutex);
    redirectSetting() = std::move(url);
}

void SPUUpdater::notify(Event event) const {
    if (auto& o = observer()) o(*this, event);
}

bool SPUUpdater::startUpdater() {
    Runtime::assertMainActor();
    if (started_) return true;
    started_ = true;
    notify(Event::started);
    return true;
}

std::optional<Foundation::URL> SPUUpdater::feedURL() {
    std::string text;
    // A delegate that is gone, is not an SPUUpdaterDelegate, or returns nothing or empty text
    // falls through to the bundle's SUFeedURL.
    if (auto* d = dynamic_cast<SPUUpdaterDelegate*>(delegate().get()))
        if (auto s = d->feedURLString(*this)) text = *s;
    if (text.empty()) text = infoString(hostBundle_.get(), "SUFeedURL");
    auto url = Foundation::URL::fromString(text);
    // Text without a scheme, such as "updates/feed.xml", counts as no feed.
    if (url && !url->scheme()) url.reset();
    return url;
}

void SPUUpdater::checkForUpdates() {
    Runtime::assertMainActor();
    // Counted and announced before the checks below, so refused and joined calls are counted too.
    ++checks_;
    notify(Event::checkRequested);
    if (!started_) {
        std::fprintf(stderr, "Sparkle: update check refused: the updater has not been started\n");
        notify(Event::checkRefused);
        return;
    }
    if (inProgress_) {
        notify(Event::checkJoined);
        return;
    }
    inProgress_ = true;
    const auto feed = feedURL();
    // An empty string records a check that had no usable feed.
    feedURLs_.push_back(feed ? feed->absoluteString() : std::string());
    notify(Event::feedRequested);
    if (!feed) {
        fail(error(SUNoFeedURLError, "No update feed is set: the application names none and its Info.plist has no SUFeedURL."));
        return;
    }
    Foundation::URL target = *feed;
    // The redirect replaces the feed's address only after that address has been found and
    // recorded. A redirect that does not parse or is not loopback ends the check instead of
    // falling back.
    if (const auto other = redirect()) {
        const auto url = Foundation::URL::fromString(*other);
        if (!url || !isLoopback(*url)) {
            fail(error(SUInvalidFeedURLError,
                       "The feed redirect \"" + *other + "\" is not an http address of this computer; the check was not made."));
            return;
        }
        target = *url;
    }
    load(target);
}

void SPUUpdater::load(const Foundation::URL& url) {
    // A weak reference, so a pending load does not keep the updater alive.
    std::weak_ptr<SPUUpdater> weak = sharedAs<SPUUpdater>();
    const std::string current = infoString(hostBundle_.get(), "CFBundleShortVersionString");
    // Each load gets a new number, and waited() compares it with loads_. Only the newest load's
    // outcome reaches finish, and only while inProgress_ is still set.
    const std::uint64_t load = ++loads_;
    // Only the outcome of the check still waited for is told, by an updater still there.
    auto waited = [weak, load]() -> std::shared_ptr<SPUUpdater> {
        auto self = weak.lock();
        return self && self->inProgress_ && self->loads_ == load ? self : nullptr;
    };
    // The completion may run on another thread; current is captured by value, so nothing of the
    // updater is read there.
    task_ = feedSession().dataTask(url, [waited, current](std::optional<Foundation::Data> data, std::optional<Foundation::URLResponse> response,
                                                          std::optional<Foundation::NSError> failure) {
        // Given up on (the updater is gone, or the process ends): nobody waits for it.
        if (failure && failure->code() == Foundation::URLError::cancelled) return;
        // Read here, off the main thread; only the outcome goes back, as plain values that no
        // other thread shares.
        struct Outcome {
            enum Kind { found, notFound, failed } kind = failed;
            SUAppcastItem item;
            long code = 0;
            std::string text;
        } outcome;
        // Every failure below throws an NSError, caught once and carried back as code and text,
        // with kind left as failed.
        try {
            if (failure) throw error(SUDownloadError, "The update feed could not be loaded: " + failure->localizedDescription());
            // A response with no status code is read as a feed; a status such as 304 or 404 ends
            // the check.
            if (response && response->statusCode && (*response->statusCode < 200 || *response->statusCode >= 300))
                throw error(SUAppcastError, "The update server answered with status " + std::to_string(*response->statusCode) + ".");
            const auto appcast = SUAppcast::parse(data.value_or(Foundation::Data()));
            const auto best = appcast.bestItem();
            if (!best) throw error(SUAppcastError, "The update feed lists no version.");
            outcome.kind = offersNewer(appcast, *best, current) ? Outcome::found : Outcome::notFound;
            outcome.item = *best;
        } catch (const Foundation::NSError& e) {
            logFailure(e);
            outcome.code = e.code();
            outcome.text = std::string(e.what());
        }
        // Posted to the main queue, where inProgress_ and loads_ are read by the same thread that
        // writes them.
        Dispatch::DispatchQueue::main().async([waited, outcome = std::move(outcome)] {
            auto self = waited();
            if (!self) return;
            self->finish([&outcome](SPUUserDriver& d) {
                switch (outcome.kind) {
                case Outcome::found: d.showUpdateFound(outcome.item); break;
                // For "not found" the feed's newest item is passed, which is not newer than the
                // running version.
                case Outcome::notFound: d.showUpdateNotFound(outcome.item); break;
                case Outcome::failed: d.showUpdaterError(error(SUError(outcome.code), outcome.text)); break;
                }
            });
        });
    });
}

// Used for failures found before any load starts.
void SPUUpdater::fail(const Foundation::NSError& e) {
    logFailure(e);
    finish([e](SPUUserDriver& d) { d.showUpdaterError(e); });
}

void SPUUpdater::finish(std::function<void(SPUUserDriver&)> tell) {
    // State is cleared and the finished event sent before the driver is told, so a check started
    // from the driver's alert is not joined to this one. With no user driver the outcome is
    // dropped.
    inProgress_ = false;
    task_.reset();
    notify(Event::finished);
    if (userDriver_) tell(*userDriver_);
}

}  // namespace Sparkle
