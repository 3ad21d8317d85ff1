#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/net/RemoteConfig.h"

// Where fetched settings came from, and one fetched configuration.
using ConfigOrigin = engine::net::ConfigOrigin;
using ConfigResponse = engine::net::ConfigResponse;

// The settings the game takes from the remote-config service, with built-in defaults until an answer
// arrives. One persistent instance on "RemoteConfigManagerObject".
class RemoteConfigManager : public engine::Component, public engine::SingleInstance<RemoteConfigManager> {
public:
    static constexpr const char* AD_Type_admob = "admob";
    static constexpr const char* AD_Type_orvoads = "orvoads";
    static constexpr const char* iOSpre = "i_";
    // Seconds the ad start waits for a remote answer, in steps of kWaitStep.
    static constexpr int kWaitSteps = 30;
    static constexpr float kWaitStep = 0.1f;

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
    // Switches of the run's extras; read only when the fetched settings have them, so settings that
    // predate a switch leave it on.
    bool RUN_ContinueOn = true;
    bool RUN_PowerUpsOn = true;
    bool RUN_MissionsOn = true;
    bool RUN_PerksOn = true;

    bool isRemoted = false;
    std::string pre;

    // The ad network started for this process ("admob", "orvoads"), empty before the start or when
    // AD_Type named neither. Class-wide: the start happens once per process, whatever becomes of this object.
    static std::string adNetworkStarted;
    static bool adStartDone;

    static RemoteConfigManager* instance() { return Instance(); }
    // Creates "RemoteConfigManagerObject" with the manager when none exists yet.
    static RemoteConfigManager& EnsureCreated();
    // The keys and their types, as fetched answers must have them.
    static engine::net::ConfigSchema Schema(const std::string& prefix = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ApplyRemoteSettings(const ConfigResponse& configResponse);
    engine::Sequence WaitIsRemoted();

    static void ResetClassState();

private:
    void StartAdNetwork();
    int subscription_ = 0;
};
