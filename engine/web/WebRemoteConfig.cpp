// Remote settings in the browser: the page's own fetch, answered on the main thread between frames, with the
// desktop's rules for what is fetched and what is accepted. A relative address is taken against the page's
// own address, and only when it stays on the page's origin.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "engine/net/DataFile.h"
#include "engine/net/HttpRemoteConfig.h"
#include "engine/web/WebStorage.h"

namespace engine::net {

// The address as the page would fetch it: an absolute one as given; a relative one resolved on the page's
// origin, or empty when it would leave it.
EM_JS(char*, sd_resolve_on_page, (const char* given), {
    var text = UTF8ToString(given);
    var out = "";
    try {
        if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(text)) {
            out = text;
        } else {
            var u = new URL(text, location.href);
            if (u.origin === location.origin) out = u.href;
        }
    } catch (e) {
    }
    var size = lengthBytesUTF8(out) + 1;
    var p = _malloc(size);
    stringToUTF8(out, p, size);
    return p;
});

EM_JS(int, sd_page_secure_or_loopback, (), {
    var h = location.hostname;
    if (location.protocol === "https:") return 1;
    return h === "localhost" || h === "[::1]" || h === "::1" || h.indexOf("127.") === 0 ? 1 : 0;
});

namespace {

std::string ResolveOnPage(const std::string& url) {
    char* resolved = sd_resolve_on_page(url.c_str());
    std::string out = resolved ? resolved : "";
    std::free(resolved);
    return out;
}

bool PageIsSecureOrLoopback() { return sd_page_secure_or_loopback() != 0; }

}  // namespace

// What one fetch needs once the page answers; the owner lets go of it when it stops listening.
struct WebFetchState {
    HttpRemoteConfig* owner = nullptr;
    std::string url;
    ConfigSchema schema;
    ConfigReply reply;
    bool answered = false;  // by the cache
};

namespace {
std::shared_ptr<WebFetchState>* pendingOf(HttpRemoteConfig* c);
}

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigSettings settings) : settings_(std::move(settings)) {}

HttpRemoteConfig::~HttpRemoteConfig() { Stop(); }

void HttpRemoteConfig::OnFinished(std::function<void()> done) { finished_ = std::move(done); }

// Nothing can be waited for on the page's only thread: the answer comes in a later frame.
void HttpRemoteConfig::Join() {}

namespace {
// The fetch in flight per backend (a page has one or two of them).
struct Pending {
    HttpRemoteConfig* owner;
    std::shared_ptr<WebFetchState> state;
};
std::vector<Pending>& pendings() {
    static std::vector<Pending> all;
    return all;
}
std::shared_ptr<WebFetchState>* pendingOf(HttpRemoteConfig* c) {
    for (auto& p : pendings())
        if (p.owner == c) return &p.state;
    return nullptr;
}
void Forget(WebFetchState* s) {
    auto& all = pendings();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->state.get() == s) {
            all.erase(it);
            return;
        }
}
}  // namespace

void HttpRemoteConfig::Stop() {
    cancel_ = true;
    if (auto* p = pendingOf(this)) (*p)->owner = nullptr;  // a late answer finds nobody listening
    running_ = false;
}

void HttpRemoteConfig::Fetch(const ConfigAttributes&, const ConfigAttributes&, const ConfigSchema& schema,
                             ConfigReply reply) {
    if (running_) return;  // one at a time, as on the desktop
    cancel_ = false;
    running_ = true;
    auto finish = [this, &reply](bool answered) {
        if (!answered) reply.answer(ConfigResponse{});
        running_ = false;
        if (finished_) finished_();
    };
    const std::string& given = settings_.url;
    if (given.empty()) return finish(false);
    const std::string url = ResolveOnPage(given);
    UrlCheck check = url.empty() ? UrlCheck{false, "a relative address must stay on the page's own origin"}
                                 : CheckFetchUrl(url);
    if (check.ok && url.rfind("file:", 0) == 0) check = {false, "a page cannot read files"};
    if (check.ok && url.find("://") != std::string::npos && given.find("://") == std::string::npos &&
        !PageIsSecureOrLoopback())
        check = {false, "the page itself is neither https:// nor on this machine"};
    if (!check.ok) {
        reply.log(LogLevel::Error, "Remote settings: refused " + given + " (" + check.reason + "); using the built-in settings");
        return finish(false);
    }
    auto state = std::make_shared<WebFetchState>();
    state->owner = this;
    state->url = url;
    state->schema = schema;
    state->reply = std::move(reply);
    if (!settings_.cacheFile.empty()) {
        if (auto text = ReadSmallFile(settings_.cacheFile, settings_.limits.maxBytes)) {
            if (auto values = ParseConfigDocument(*text, schema)) {
                state->reply.answer(ConfigResponse{ConfigOrigin::Cached, std::move(*values)});
                state->answered = true;
            }
        }
    }
    pendings().push_back({this, state});

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(settings_.limits.timeoutMs);
    attr.userData = state.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { Complete(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Complete(f, false); };
    emscripten_fetch(&attr, state->url.c_str());
}

void HttpRemoteConfig::Complete(emscripten_fetch_t* f, bool ok) {
    auto* s = static_cast<WebFetchState*>(f->userData);
    std::shared_ptr<WebFetchState> keep;
    for (auto& p : pendings())
        if (p.state.get() == s) keep = p.state;
    Forget(s);
    FetchResult got;
    got.status = f->status;
    if (ok && f->status >= 200 && f->status < 300) {
        if (static_cast<std::size_t>(f->numBytes) > (s->owner ? s->owner->settings_.limits.maxBytes : 0))
            got.error = "the answer is larger than " + std::to_string(s->owner ? s->owner->settings_.limits.maxBytes : 0) + " bytes";
        else {
            got.ok = true;
            got.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        }
    } else {
        got.error = f->status ? "HTTP status " + std::to_string(f->status) : std::string("no answer");
    }
    emscripten_fetch_close(f);
    HttpRemoteConfig* self = s->owner;
    if (!self || !keep) return;
    ConfigReply& reply = s->reply;
    std::string why;
    std::optional<ConfigValues> values;
    if (got.ok) values = ParseConfigDocument(got.body, s->schema, &why);
    bool answered = s->answered;
    if (!values) {
        why = got.ok ? "the answer is not a settings document: " + why : got.error;
        reply.log(LogLevel::Warning, "Remote settings: " + s->url + ": " + why +
                                         (answered ? "; using the cached settings" : "; using the built-in settings"));
    } else {
        if (!self->settings_.cacheFile.empty()) {
            std::string writeError;
            if (!WriteFileAtomically(self->settings_.cacheFile, ConfigDocument(*values), &writeError))
                reply.log(LogLevel::Warning, "Remote settings: cannot keep the answer: " + writeError);
            web::FlushStorage();
        }
        reply.answer(ConfigResponse{ConfigOrigin::Remote, std::move(*values)});
        answered = true;
    }
    if (!answered) reply.answer(ConfigResponse{});
    self->running_ = false;
    if (self->finished_) self->finished_();
}

}  // namespace engine::net
