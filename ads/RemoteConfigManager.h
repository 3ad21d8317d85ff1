#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

// Where fetched settings came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

// A fetched configuration: its origin and the values by key.
struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    std::map<std::string, std::variant<bool, int, std::string>> values;

    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    bool GetBool(const std::string& key, bool fallback) const;
    int GetInt(const std::string& key, int fallback) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
};

// The settings the game takes from the remote-config service, with built-in defaults until an answer
// arrives. One persistent instance on "RemoteConfigManagerObject".
class RemoteConfigManager : public engine::Component, public engine::SingleInstance<RemoteConfigManager> {
public:
    static constexpr const char* AD_Type_admob = "admob";
    static constexpr const char* AD_Type_orvoads = "orvoads";
    static constexpr const char* iOSpre = "i_";

    bool AD_BannerEnabled = true;
    bool AD_RewardEnabled = true;
    bool AD_InterEnabled = true;
    int AD_InterRate = 2;
    int AD_BannerSize = 0;
    std::string AD_Type = AD_Type_admob;
    bool AD_AgeControl = false;
    bool AD_RateControl = false;
    std::string AD_TestDeviceID;
    bool AD_TestMode = false;
    bool AD_Track = false;
    bool AD_SetChildPolicy = true;
    int AD_UmpMode = 0;
    bool DEBUG_PanelOn = false;

    bool isRemoted = false;
    std::string pre;

    static RemoteConfigManager* instance() { return Instance(); }
    // Creates "RemoteConfigManagerObject" with the manager when none exists yet.
    static RemoteConfigManager& EnsureCreated();

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }

    void ApplyRemoteSettings(const ConfigResponse& configResponse);
};
