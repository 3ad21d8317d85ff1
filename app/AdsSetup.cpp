#include "app/AdsSetup.h"

#include <iostream>
#include <memory>

#include "BuildSettings.h"
#include "ads/AdRouting.h"
#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRemoteConfig.h"
#include "engine/net/Reachability.h"

namespace app {

void StartAdServices(const Options& o) {
    engine::ads::DeviceIdentity::OpenDefault();
    engine::ads::AdSimulation::behaviour =
        engine::ads::AdBehaviourFromName(o.ads).value_or(engine::ads::AdBehaviour::Ok);
    // An offline device: the ads fail to load and their retries find no connection either.
    if (engine::ads::AdSimulation::behaviour == engine::ads::AdBehaviour::Offline)
        engine::net::Reachability::Force(engine::net::NetworkReachability::NotReachable);

    engine::net::HttpRemoteConfigSettings settings;
    settings.url = o.remoteConfig.value_or(buildsettings::kRemoteConfigUrl);
    settings.cacheFile = engine::Application::dataPath() / kRemoteConfigCacheFile;
    // The refusal is logged by the fetch; with the game's log switched off, a mistyped address on the
    // command line would otherwise go unnoticed.
    if (o.remoteConfig && !engine::Debug::enabled)
        if (auto check = engine::net::CheckFetchUrl(*o.remoteConfig); !check.ok)
            std::cerr << "station-dash: refused --remote-config " << *o.remoteConfig << " (" << check.reason
                      << "); using the built-in settings\n";
    auto backend = std::make_shared<engine::net::HttpRemoteConfig>(settings);
    engine::net::RemoteConfigService::Get().SetBackend(backend);

    RemoteConfigManager::EnsureCreated();  // its creation starts the fetch
    // Headless and fixed-step runs repeat exactly: the answer must not depend on how fast the frames go.
    bool repeatable = o.headless || o.fixedStep;
#ifndef SD_HAVE_DESKTOP
    repeatable = true;
#endif
    if (repeatable) backend->Join();
    AdRouting::Connect();
    GoogleAds::EnsureCreated();
    OrvoAds::EnsureCreated();
}

}  // namespace app
