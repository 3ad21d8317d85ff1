#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::net {

// Addresses the game fetches from: https:// (the certificate is checked), file:// (local testing) and
// http:// only to this machine (127.0.0.0/8, [::1], localhost), where nothing travels over a network.
struct UrlCheck {
    bool ok = false;
    std::string reason;  // why a refused address is refused
};
UrlCheck CheckFetchUrl(std::string_view url);

struct FetchLimits {
    long connectTimeoutMs = 2000;
    long timeoutMs = 4000;             // the whole transfer
    std::size_t maxBytes = 64 * 1024;  // a larger answer is dropped unread
};

struct FetchResult {
    bool ok = false;
    std::string body;
    std::string error;  // what went wrong, for the log
    long status = 0;    // HTTP status; 0 for file://
};

// Fetches `url` (checked with CheckFetchUrl first) on the calling thread, within the limits. Redirects are
// not followed. Setting `cancel` ends a transfer within a fraction of a second.
FetchResult FetchUrl(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel = nullptr);

}  // namespace engine::net
