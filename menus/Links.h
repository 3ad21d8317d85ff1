#pragma once
#include <string>
#include <string_view>

// The outside pages the menus open, all from the build settings, and the one way they are opened.
namespace Links {

// The platform the game runs on, as far as the store links tell them apart.
enum class RuntimePlatform { Android, IPhone, Desktop };
RuntimePlatform CurrentPlatform();

// Opens an https address in the system browser or store app. Anything else (another scheme, spaces or
// control characters) is refused with a warning: a bad setting must not start some other program.
bool Open(std::string_view url);
bool IsOpenable(std::string_view url);

std::string AndroidAppPage(std::string_view packageName);
std::string AppStorePage();  // this app, Android
const char* AppStorePageIos();
const char* DeveloperStorePage();
const char* OtherAppPage();
const char* PrivacyPage();
const char* TwitterPage();
const char* FacebookPage();
const char* PackageName();

}  // namespace Links
