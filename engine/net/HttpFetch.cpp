#include "engine/net/HttpFetch.h"

#include <arpa/inet.h>
#ifndef __EMSCRIPTEN__  // the browser fetches through the page (engine/web)
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/RegularFile.h"

namespace engine::net {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The host part of an http:// address must name this machine.
bool IsLoopbackAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;  // user info can hide the real host
    std::string_view host = authority, port;
    // An IPv6 host stands in brackets because it holds colons itself. For "[::1]:8080", `close` is
    // 4, `rest` is ":8080", the port is "8080" and the host "::1".
    if (StartsWith(host, "[")) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
            if (!AllDigits(port)) return false;
        }
        host = host.substr(1, close - 1);
        in6_addr a6{};
        const std::string h(host);
        return inet_pton(AF_INET6, h.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
    }
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (!AllDigits(port)) return false;
    }
    const std::string h = Lower(host);
    if (h == "localhost") return true;
    in_addr a4{};
    return inet_pton(AF_INET, h.c_str(), &a4) == 1 && (ntohl(a4.s_addr) >> 24) == 127;
}

#ifndef __EMSCRIPTEN__
// curl_global_init must run before libcurl is used; call_once makes threads that arrive together
// wait for the one that runs it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: with 65536 allowed and
    // 65000 held, a block of 1000 is refused. A body of exactly maxBytes passes.
    if (t->body.size() + n > t->maxBytes) {
        // libcurl reports the short return as a write error; the flag lets FetchUrl name the real
        // cause.
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. The flag is
// atomic because another thread may set it during the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

#endif
}  // namespace

UrlCheck CheckFetchUrl(std::string_view url) {
    const std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    if (url.empty()) return {false, "no address"};
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return {false, "the address holds blanks"};
    if (StartsWith(lower, "https://")) {
        if (url.size() <= 8 || url[8] == '/') return {false, "no host"};
        return {true, {}};
    }
    if (StartsWith(lower, "file://")) return {true, {}};
    if (StartsWith(lower, "http://")) {
        std::string_view rest = url.substr(7);
        // The authority ends at the first '/', '?' or '#', or with the address: "localhost:8080/a"
        // gives "localhost:8080".
        const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        if (IsLoopbackAuthority(authority)) return {true, {}};
        return {false, "http:// is taken only from this machine (127.0.0.1, [::1], localhost); use https://"};
    }
    return {false, "only https://, file:// and http:// to this machine are fetched"};
}

#ifndef __EMSCRIPTEN__
namespace {

// A file:// address is read here, not by libcurl: its time-outs do not cover the open, which waits for ever on
// a FIFO, and it would read a device without end. The address is taken apart by libcurl's own parser, so the
// file read is the one libcurl would have read.
FetchResult ReadFileUrl(const std::string& url, const FetchLimits& limits) {
    FetchResult result;
    CURLU* u = curl_url();
    if (!u) {
        result.error = "libcurl cannot start";
        return result;
    }
    char* host = nullptr;
    char* path = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK || !path) {
        result.error = "not a file address";
    } else if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host &&
               Lower(host) != "localhost" && std::string_view(host) != "127.0.0.1") {
        result.error = "file:// names only this machine's files";
    } else {
        RegularFileRead read = ReadRegularFile(path, limits.maxBytes);
        if (read) {
            result.ok = true;
            result.body = std::move(read.bytes);
        } else {
            result.error = read.problem == FileProblem::TooLarge
                               ? read.why + " (the answer is larger than " + std::to_string(limits.maxBytes) + " bytes)"
                               : read.why;
        }
    }
    curl_free(host);
    curl_free(path);
    curl_url_cleanup(u);
    return result;
}

}  // namespace

FetchResult FetchUrl(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel) {
    FetchResult result;
    if (UrlCheck check = CheckFetchUrl(url); !check.ok) {
        result.error = check.reason;
        return result;
    }
    if (StartsWith(Lower(url.substr(0, 7)), "file://")) return ReadFileUrl(url, limits);
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl cannot start";
        return result;
    }
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.cancel = cancel;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the scheme the address was checked for, and no redirect to another one.
    const std::string scheme = Lower(url.substr(0, url.find(':')));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (scheme == "http") curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");  // loopback never goes through a proxy
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);                       // time-outs without signals: we are a thread
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    // Refuses an answer that announces a larger size before its body is taken; OnData counts the
    // bytes of one that announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "station-dash");

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else if (code != CURLE_OK) {
        // errorText starts zeroed, so an empty buffer means libcurl wrote no detail and the
        // generic text is used.
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status != 200) {
        // Only 200 counts: a redirect, which is not followed, ends here as an error, and so does a
        // 204.
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

#endif

}  // namespace engine::net
