/*
 * Runs HTTP requests on one worker thread and finishes them on the main thread. Start checks the
 * address, sets up a curl handle inside a Transfer and queues it through HandOver. RunTransfers
 * drives the queued handles and puts the ended ones in a second list; Poll empties that list, and
 * Finish answers the request, fails it or sends it on to its next redirect hop by the same
 * HandOver. Both lists and the stop flag are shared under one mutex. A curl handle has one user at
 * a time: the worker from HandOver until Poll takes the transfer back, the main thread otherwise.
 */
#include "engine/WebClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <mutex>
#include <thread>

#include "engine/CurlLibrary.h"
#include "engine/Log.h"
#include "engine/WebAddress.h"

namespace engine {

namespace {

// What a server sends back, capped: past maxBytes the transfer is stopped.
struct ResponseBuffer {
    std::size_t maxBytes = 0;
    // Counted apart from the body, so headers and body may each reach maxBytes.
    std::size_t headerBytes = 0;
    std::string body;
    // curl reports a refused write only as a general write error; this flag lets Finish name the
    // real reason.
    bool tooLarge = false;
};

}  // namespace

// curl and the lists between the threads keep raw pointers to a Transfer and its fields, so it
// must stay at one address until its handle is cleaned up. The unique_ptr in Multi::transfers sees
// to that, even when the vector grows.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    // Handed to the transfer thread and not back yet: the main thread leaves `easy` and
    // `response` alone meanwhile.
    bool atWorker = false;
    // Set by the main thread for a request that ended early; the transfer thread drops it.
    std::atomic<bool> dropAsked = false;
    std::string method;
    // curl does not copy the form it is given, so this must stay unchanged while a hop is under
    // way.
    std::string postFields;
    // Of the current hop; redirects change it.
    std::string url;
    int redirects = 0;
    // Not reset by a redirect, so the total timeout covers all hops together.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ResponseBuffer response;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct WebClient::Multi {
    CURLM* handle = nullptr;
    // Owned by the main thread.
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::thread worker;
    // In the multi handle; the transfer thread's alone while it runs.
    std::vector<Transfer*> running;

    // Between the two threads.
    std::mutex mutex;
    std::vector<Transfer*> toStart;
    std::vector<std::pair<Transfer*, CURLcode>> ended;
    bool stopping = false;
};

namespace {

constexpr const char* kUserAgent = "KitchenTower";

// Stops reading past the cap: a refused write ends the transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<ResponseBuffer*>(user);
    const size_t bytes = size * count;
    // A body that ends exactly at the cap passes. With a cap of 1000 and 900 bytes held, 100 more
    // are taken but 101 are refused, and the 900 stay as they were.
    if (response->body.size() + bytes > response->maxBytes) {
        response->tooLarge = true;
        return 0;
    }
    response->body.append(data, bytes);
    return bytes;
}

// Headers count against the same cap, so an endless header cannot fill memory either.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
    auto* response = static_cast<ResponseBuffer*>(user);
    const size_t bytes = size * count;
    response->headerBytes += bytes;
    if (response->headerBytes > response->maxBytes) {
        response->tooLarge = true;
        return 0;
    }
    return bytes;
}

// Host names are not case-sensitive.
bool SameHost(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Other 3xx statuses, such as 304, go to the caller as ordinary answers.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string Escaped(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        return {};
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// What stays the same for every hop of a request.
bool SetFixedOptions(CURL* easy, ResponseBuffer& response, char* errorText,
                     const WebClient::Limits& limits, const WebClient::Trust& trust) {
    // Only a bundle file, no folder of certificates: then curl keeps the parsed bundle for
    // the whole client instead of reading it again for every connection.
    const bool trusted =
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK &&
        (trust.caBundle.empty() ||
         curl_easy_setopt(easy, CURLOPT_CAINFO, trust.caBundle.c_str()) == CURLE_OK);
    // The chain stops at the first option curl refuses, and Start then fails the request rather
    // than send it half set up. NOSIGNAL is needed because transfers run off the main thread,
    // where curl must not use signals for its timeouts. response and errorText are passed as bare
    // pointers and must outlive the handle.
    return trusted && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERDATA, &response) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
           // Redirects are followed by the client, hop by hop, so each address is checked.
           curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                            static_cast<long>(limits.connectTimeout.count())) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond) ==
               CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                            static_cast<long>(limits.lowSpeedTime.count())) == CURLE_OK &&
           // Refuses a too long answer from its length alone, before reading it.
           curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                            static_cast<curl_off_t>(limits.maxResponseBytes)) == CURLE_OK &&
           // Dropping a request must not wait for a name lookup to finish.
           curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
}

}  // namespace

WebClient::WebClient() : WebClient(Limits{}) {}

WebClient::WebClient(Limits limits) : WebClient(limits, Trust{}) {}

WebClient::WebClient(Limits limits, Trust trust)
    : limits_(limits), trust_(std::move(trust)), multi_(std::make_unique<Multi>()) {
    StartCurlOnce();
    multi_->handle = curl_multi_init();
    if (multi_->handle == nullptr) {
        Log::Current().Error("WebClient: cannot start libcurl; every request will fail");
    }
}

// The order matters: the worker is joined first, so that the running list and the handles are the
// main thread's again; then the handles leave the multi handle and are freed, and the multi handle
// goes last.
WebClient::~WebClient() {
    if (multi_->worker.joinable()) {
        {
            std::lock_guard lock(multi_->mutex);
            multi_->stopping = true;
        }
        // Without the wake-up the join could wait out the worker's sleep of up to a second.
        curl_multi_wakeup(multi_->handle);
        multi_->worker.join();
    }
    for (Transfer* transfer : multi_->running) {
        curl_multi_remove_handle(multi_->handle, transfer->easy);
    }
    for (auto& transfer : multi_->transfers) {
        CleanUp(*transfer);
        if (!transfer->request->Done()) {
            transfer->request->Fail(0, "cancelled: the web client closed");
        }
    }
    if (multi_->handle != nullptr) {
        curl_multi_cleanup(multi_->handle);
    }
}

// The transfer thread: adds what the main thread handed over, drops what it gave up on, moves
// every transfer on and hands back the ones that ended. It sleeps in curl until a socket is
// ready, a timer is due or the main thread wakes it.
void WebClient::RunTransfers() {
    Multi& multi = *multi_;
    std::vector<Transfer*> starting;
    std::vector<std::pair<Transfer*, CURLcode>> ended;
    while (true) {
        {
            std::lock_guard lock(multi.mutex);
            if (multi.stopping) {
                return;
            }
            // Takes the whole list at once, so that the lock is not held during the curl calls
            // below.
            starting.swap(multi.toStart);
        }
        for (Transfer* transfer : starting) {
            if (curl_multi_add_handle(multi.handle, transfer->easy) == CURLM_OK) {
                multi.running.push_back(transfer);
            } else {
                ended.emplace_back(transfer, CURLE_FAILED_INIT);
            }
        }
        starting.clear();
        const auto end = [&](Transfer* transfer, CURLcode code) {
            // The handle must be out of the multi handle before the main thread gets it back,
            // since Poll may free it or set it up for another hop.
            curl_multi_remove_handle(multi.handle, transfer->easy);
            std::erase(multi.running, transfer);
            ended.emplace_back(transfer, code);
        };
        // Loops over a copy because end erases from the running list.
        for (Transfer* transfer : std::vector<Transfer*>(multi.running)) {
            if (transfer->dropAsked) {
                end(transfer, CURLE_ABORTED_BY_CALLBACK);
            }
        }
        int stillRunning = 0;
        curl_multi_perform(multi.handle, &stillRunning);
        int waiting = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.handle, &waiting)) {
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (message->msg == CURLMSG_DONE && transfer != nullptr) {
                // The result is copied into the call before end removes the handle, as the removal
                // makes message invalid.
                end(transfer, message->data.result);
            }
        }
        if (!ended.empty()) {
            std::lock_guard lock(multi.mutex);
            multi.ended.insert(multi.ended.end(), ended.begin(), ended.end());
            ended.clear();
        }
        // A wake-up sent while the worker was not yet asleep makes this call return at once, so a
        // transfer queued after the swap above is not left waiting for the full second.
        curl_multi_poll(multi.handle, nullptr, 0, 1000, nullptr);
    }
}

std::shared_ptr<WebRequest> WebClient::Get(std::string_view url) {
    return Start("GET", url, {});
}

std::shared_ptr<WebRequest> WebClient::Post(std::string_view url, const WebForm& form) {
    return Start("POST", url, EncodeForm(form));
}

std::string WebClient::EncodeForm(const WebForm& form) {
    std::string encoded;
    for (const auto& [name, value] : form) {
        // After the first field the text holds at least its '=', so even an empty name is followed
        // by a separator. The fields a: "1 2" and b: "x&y" give a=1%202&b=x%26y.
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += Escaped(name) + '=' + Escaped(value);
    }
    return encoded;
}

std::shared_ptr<WebRequest> WebClient::Start(std::string_view method, std::string_view url,
                                             std::string postFields) {
    auto request = std::make_shared<WebRequest>(std::string(url));
    if (std::optional<std::string> refusal = WebAddress::Refusal(url)) {
        Log::Current().Error("WebClient: refused " + std::string(method) + " " + std::string(url) +
                             ": " + *refusal);
        request->Fail(0, "refused: " + *refusal);
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->method = method;
    transfer->postFields = std::move(postFields);
    transfer->response.maxBytes = limits_.maxResponseBytes;
    transfer->easy = multi_->handle != nullptr ? curl_easy_init() : nullptr;
    CURL* easy = transfer->easy;
    // CURLOPT_PRIVATE is how the worker finds the Transfer again from a curl message. The address
    // stays valid when the unique_ptr moves into the list below.
    const bool configured =
        easy != nullptr && curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
        SetFixedOptions(easy, transfer->response, transfer->errorText, limits_, trust_) &&
        ConfigureHop(*transfer, url);
    if (!configured) {
        Fail(*transfer, 0, "cannot start the request");
        CleanUp(*transfer);
        return request;
    }
    HandOver(*transfer);
    multi_->transfers.push_back(std::move(transfer));
    return request;
}

void WebClient::HandOver(Transfer& transfer) {
    // A client that is never asked anything never starts its thread.
    if (!multi_->worker.joinable()) {
        multi_->worker = std::thread([this] { RunTransfers(); });
    }
    // Set before the worker can see the transfer; only the main thread reads or writes this flag.
    transfer.atWorker = true;
    {
        std::lock_guard lock(multi_->mutex);
        multi_->toStart.push_back(&transfer);
    }
    curl_multi_wakeup(multi_->handle);
}

bool WebClient::ConfigureHop(Transfer& transfer, std::string_view url) {
    std::optional<WebAddress> address = WebAddress::Parse(url);
    if (!address) {
        return false;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - transfer.started);
    // What is left of the total time goes to this hop: 15000 ms with 4000 ms used leaves 11000 ms.
    // At least 1, because curl takes 0 as no timeout at all.
    const long remainingMs = static_cast<long>(
        std::max<std::chrono::milliseconds::rep>(1, (limits_.totalTimeout - elapsed).count()));
    transfer.url = std::string(url);
    // The handle and the buffer are used again for each hop, so what a redirect answer left behind
    // must go.
    transfer.response.body.clear();
    transfer.response.headerBytes = 0;
    transfer.errorText[0] = '\0';
    CURL* easy = transfer.easy;
    const bool post = transfer.method == "POST";
    // A request to this machine never goes through a proxy; others follow the environment.
    const char* proxy = address->IsLoopback() ? "" : nullptr;
    // Only the scheme of the checked address is allowed. HTTPGET is set explicitly because the
    // handle may still be in POST mode from the hop before.
    return curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, address->scheme.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROXY, proxy) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, remainingMs) == CURLE_OK &&
           (post ? curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(transfer.postFields.size())) ==
                           CURLE_OK &&
                       curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postFields.c_str()) ==
                           CURLE_OK
                 : curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK);
}

// Three steps in a fixed order: finish what the worker handed back, ask it to drop cancelled
// requests it still holds, then erase the ones that are both done and back. A request cancelled
// while the worker holds it therefore stays in the list until a later Poll.
void WebClient::Poll() {
    auto& transfers = multi_->transfers;
    if (transfers.empty()) {
        return;
    }
    std::vector<std::pair<Transfer*, CURLcode>> ended;
    {
        std::lock_guard lock(multi_->mutex);
        // The list is taken out and worked on without the lock, because Finish may call HandOver,
        // which locks the same mutex.
        ended.swap(multi_->ended);
    }
    for (auto [transfer, code] : ended) {
        // Cleared before Finish, since a followed redirect hands the transfer over again and sets
        // it anew.
        transfer->atWorker = false;
        // A cancelled request stays as it ended.
        if (!transfer->request->Done()) {
            Finish(*transfer, code);
        }
    }
    // Cancelled requests are done already: the transfer thread lets go of them first.
    bool dropping = false;
    for (auto& transfer : transfers) {
        if (transfer->request->Done() && transfer->atWorker && !transfer->dropAsked) {
            transfer->dropAsked = true;
            dropping = true;
        }
    }
    if (dropping) {
        curl_multi_wakeup(multi_->handle);
    }
    std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& transfer) {
        if (!transfer->request->Done() || transfer->atWorker) {
            return false;
        }
        CleanUp(*transfer);
        return true;
    });
}

std::size_t WebClient::InFlight() const {
    return static_cast<std::size_t>(
        std::count_if(multi_->transfers.begin(), multi_->transfers.end(),
                      [](const auto& transfer) { return !transfer->request->Done(); }));
}

void WebClient::Finish(Transfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    // Comes before the general check, because a write refused by OnBody or OnHeader also arrives
    // as a failure code.
    if (transfer.response.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(transfer, status,
             "response too large (over " + std::to_string(transfer.response.maxBytes) + " bytes)");
        return;
    }
    if (code != CURLE_OK) {
        Fail(transfer, status,
             transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code));
        return;
    }
    // True means the request was failed or sent on, so it must not be answered here.
    if (FollowRedirect(transfer, status)) {
        return;
    }
    transfer.request->Answer(status, std::move(transfer.response.body));
    if (transfer.request->IsHttpError()) {
        Log::Current().Warning("WebClient: " + transfer.method + " " + transfer.request->Url() +
                               " answered " + transfer.request->Error());
    }
}

// Returns false when the answer is to be delivered as it is, which includes a redirect status
// without a usable Location header.
bool WebClient::FollowRedirect(Transfer& transfer, long status) {
    char* location = nullptr;
    if (!IsRedirect(status) ||
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr) {
        return false;
    }
    // With a limit of 3, the counts 0, 1 and 2 pass and the fourth redirect finds 3 and fails.
    if (transfer.redirects >= limits_.maxRedirects) {
        Fail(transfer, status,
             "too many redirects (more than " + std::to_string(limits_.maxRedirects) + ")");
        return true;
    }
    const std::string next(location);
    if (std::optional<std::string> refusal = RedirectRefusal(transfer, next)) {
        Fail(transfer, status, "redirect to " + next + " refused: " + *refusal);
        return true;
    }
    // ConfigureHop would otherwise grant a late hop its minimum of 1 ms.
    if (std::chrono::steady_clock::now() - transfer.started >= limits_.totalTimeout) {
        Fail(transfer, status, "timed out while following redirects");
        return true;
    }
    ++transfer.redirects;
    // As browsers do: only 307 and 308 send the form again.
    if (status != 307 && status != 308) {
        transfer.method = "GET";
    }
    if (!ConfigureHop(transfer, next)) {
        Fail(transfer, status, "cannot follow the redirect to " + next);
        return true;
    }
    HandOver(transfer);
    return true;
}

std::optional<std::string> WebClient::RedirectRefusal(const Transfer& transfer,
                                                      const std::string& next) const {
    if (std::optional<std::string> refusal = WebAddress::Refusal(next)) {
        return refusal;
    }
    // The first address is the one the settings named; a server may not send the game on.
    const std::optional<WebAddress> first = WebAddress::Parse(transfer.request->Url());
    const std::optional<WebAddress> then = WebAddress::Parse(next);
    // Compared with the first address, not with the hop before, so a chain cannot drift away step
    // by step. Only the host counts: another port on it is accepted.
    if (!trust_.redirectsToOtherHosts && first && then && !SameHost(first->host, then->host)) {
        return "it leaves " + first->host + " for another host";
    }
    return std::nullopt;
}

void WebClient::Fail(Transfer& transfer, long status, const std::string& error) {
    Log::Current().Warning("WebClient: " + transfer.method + " " + transfer.request->Url() +
                           " failed: " + error);
    transfer.request->Fail(status, error);
}

// Must only run while the handle is outside the multi handle. Clearing the pointer makes a second
// call do nothing.
void WebClient::CleanUp(Transfer& transfer) {
    if (transfer.easy == nullptr) {
        return;
    }
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

}  // namespace engine
