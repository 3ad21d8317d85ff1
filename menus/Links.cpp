/*
 * Hands out the outside addresses kept in the build settings and opens them through a single gate.
 * Open passes an address to the system only after IsOpenable accepts it. The page functions check
 * nothing themselves, so a bad setting shows up when it is opened.
 */
#include "menus/Links.h"

#include "BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Links {

RuntimePlatform CurrentPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    // A Mac build ends here too, since __APPLE__ alone is not enough for IPhone.
    return RuntimePlatform::Desktop;
#endif
}

bool IsOpenable(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without the cast.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
    return true;
}

bool Open(std::string_view url) {
    if (!IsOpenable(url)) {
        engine::Debug::LogWarning("Not opened (only https addresses are): '" + std::string(url) + "'");
        return false;
    }
    engine::Application::OpenURL(std::string(url));
    return true;
}

std::string AndroidAppPage(std::string_view packageName) {
    return std::string(buildsettings::kUrlStoreAppPage) + std::string(packageName);
}
std::string AppStorePage() { return AndroidAppPage(buildsettings::kPackageName); }
const char* AppStorePageIos() { return buildsettings::kUrlStoreIos; }
const char* DeveloperStorePage() { return buildsettings::kUrlDeveloperStore; }
const char* OtherAppPage() { return buildsettings::kUrlOtherApp; }
const char* PrivacyPage() { return buildsettings::kUrlPrivacy; }
const char* TwitterPage() { return buildsettings::kUrlTwitter; }
const char* FacebookPage() { return buildsettings::kUrlFacebook; }
const char* PackageName() { return buildsettings::kPackageName; }

}  // namespace Links
