#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// How assets of one kind come from their resource path. Each kind specialises it with
//   static std::shared_ptr<T> Load(std::string_view resourcePath);
template <class T>
struct ResourceLoader;

// Assets by resource path ("SE/Pomral/fcoin", "BGM/HAYABUSA"): paths are relative to one asset folder, use "/"
// and carry no extension. Each world keeps what it loaded, so every request for a path gives the same object.
class Resources {
public:
    // The asset folder, process-wide ("assets" in the working folder until set).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // A resource path must stay inside the asset folder: not empty, relative, no "." or ".." parts, no "\".
    static bool IsValidPath(std::string_view resourcePath);

    // The file under the asset folder for a resource path, trying each extension in turn (".wav" ...).
    static std::optional<std::filesystem::path> FindFile(std::string_view resourcePath,
                                                         std::initializer_list<std::string_view> extensions);

    // The asset at `resourcePath`: one registered or loaded before in this world, else what its loader makes
    // (kept for later requests). Null when the loader gives nothing.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        const std::type_index kind(typeid(T));
        if (auto found = Find(kind, resourcePath)) return std::static_pointer_cast<T>(found);
        std::shared_ptr<T> made = ResourceLoader<T>::Load(resourcePath);
        if (made) Store(kind, resourcePath, made);
        return made;
    }

    // Makes `asset` what Load<T>(resourcePath) gives in this world (assets made in code, test doubles).
    template <class T>
    static void Register(std::string_view resourcePath, std::shared_ptr<T> asset) {
        Store(std::type_index(typeid(T)), resourcePath, std::move(asset));
    }

    template <class T>
    static bool IsLoaded(std::string_view resourcePath) {
        return Find(std::type_index(typeid(T)), resourcePath) != nullptr;
    }

    // Forgets every asset of this world (files are read again on the next request).
    static void UnloadAll();

private:
    static std::shared_ptr<void> Find(std::type_index kind, std::string_view resourcePath);
    static void Store(std::type_index kind, std::string_view resourcePath, std::shared_ptr<void> asset);
};

}  // namespace engine
