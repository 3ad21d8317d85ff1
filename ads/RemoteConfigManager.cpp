#include "ads/RemoteConfigManager.h"

#include "engine/core/Core.h"

bool ConfigResponse::GetBool(const std::string& key, bool fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

int ConfigResponse::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

std::string ConfigResponse::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

RemoteConfigManager& RemoteConfigManager::EnsureCreated() {
    if (RemoteConfigManager* m = Instance()) return *m;
    auto* g = engine::GameObject::Create("RemoteConfigManagerObject");
    auto* m = g->AddComponent<RemoteConfigManager>();
    if (engine::Engine::Current().building()) ClaimInstance(m, true);  // reachable before the build ends
    return *m;
}

void RemoteConfigManager::Awake() {
    pre.clear();
    if (!ClaimInstance(this, true)) return;
}

void RemoteConfigManager::ApplyRemoteSettings(const ConfigResponse& r) {
    if (r.origin != ConfigOrigin::Cached && r.origin != ConfigOrigin::Remote) return;
    AD_BannerEnabled = r.GetBool(pre + "AD_BannerEnabled", false);
    AD_RewardEnabled = r.GetBool(pre + "AD_RewardEnabled", false);
    AD_InterEnabled = r.GetBool(pre + "AD_InterEnabled", false);
    AD_InterRate = r.GetInt(pre + "AD_InterRate", 0);
    AD_Type = r.GetString(pre + "AD_Type", "");
    AD_BannerSize = r.GetInt(pre + "AD_BannerSize", 0);
    AD_AgeControl = r.GetBool(pre + "AD_AgeControl", false);
    AD_RateControl = r.GetBool(pre + "AD_RateControl", false);
    AD_TestDeviceID = r.GetString(pre + "AD_TestDeviceID", "");
    AD_TestMode = r.GetBool(pre + "AD_TestMode", false);
    AD_Track = r.GetBool(pre + "AD_Track", false);
    AD_UmpMode = r.GetInt(pre + "AD_UmpMode", 0);
    if (r.HasKey(pre + "AD_SetChildPolicy")) AD_SetChildPolicy = r.GetBool(pre + "AD_SetChildPolicy", false);
    if (r.HasKey(pre + "DEBUG_PanelOn")) DEBUG_PanelOn = r.GetBool(pre + "DEBUG_PanelOn", false);
    if (r.origin == ConfigOrigin::Remote) isRemoted = true;
}
