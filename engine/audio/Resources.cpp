/*
 * Checks resource paths, finds their files under the asset root and keeps what was loaded. The
 * root is shared by the whole process, while the cache belongs to the current Engine. The Load
 * template looks in the cache with Find, calls the loader on a miss and passes a non-null result
 * to Store.
 */
#include "engine/audio/Resources.h"

#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

constexpr const char* kDefaultRoot = "assets";

std::filesystem::path& RootPath() {
    // Local to the function, so it is built on first use, whatever order the program's globals are
    // set up in.
    static std::filesystem::path root = kDefaultRoot;
    return root;
}
const bool registered = ProcessState::Register("Resources", [] { RootPath() = kDefaultRoot; });

// What one world has loaded, per kind of asset and path.
struct ResourceCache {
    // Looked up by a view of the path: a sound played in a running stage finds its clip without a copy of
    // the path on the heap.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const std::pair<std::type_index, A>& a, const std::pair<std::type_index, B>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    // The type in the key makes the cast back from a void pointer right, and lets one path hold
    // assets of two types.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, KeyLess> assets;
};

ResourceCache& Cache() { return Engine::Current().Service<ResourceCache>(); }

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootPath(); }

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const auto part = path.substr(start, end - start);
        // Whole parts are compared, so "SE/a..b" passes while "SE/../b" and "SE//b" are refused.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
    if (!IsValidPath(path)) return std::nullopt;
    const std::filesystem::path base = Root() / std::filesystem::path(std::string(path));
    for (auto ext : extensions) {
        std::filesystem::path candidate = base;
        // += extends the last name where / would add a folder level: "SE/hit" and ".wav" give
        // "SE/hit.wav".
        candidate += std::string(ext);
        std::error_code ec;
        // With ec a failed lookup counts as no match instead of throwing; the first extension that
        // fits wins.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

void Resources::UnloadAll() { Cache().assets.clear(); }

std::shared_ptr<void> Resources::Find(std::type_index kind, std::string_view path) {
    auto& assets = Cache().assets;
    auto it = assets.find(std::pair<std::type_index, std::string_view>(kind, path));
    return it == assets.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index kind, std::string_view path, std::shared_ptr<void> asset) {
    // An entry already at this key is replaced; holders of the old asset keep it.
    Cache().assets[std::make_pair(kind, std::string(path))] = std::move(asset);
}

}  // namespace engine
