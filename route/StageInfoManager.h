#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "route/StageGenerateMap.h"
#include "route/StageInfo.h"
#include "route/StageMap.h"

// The station table of the line and the route map built from it: one entry per track panel, from the first
// panel at station 1 to the run-out after station 17. One instance for the whole process.
class StageInfoManager {
public:
    static StageInfoManager& Instance();

    std::vector<std::shared_ptr<StageInfo>> StageInfos;
    std::vector<std::shared_ptr<StageInfo>> StageInfoList;
    std::vector<StageMap> stageMapList;

    // Fills the station table afresh and builds the route map.
    void Initialize();
    // Rebuilds the route map from the route-building table, honouring the short route of the game state.
    // Only while no run is in progress: indices held elsewhere are not adjusted.
    void EditMapReal();
    // The plain builder: twelve panels per station from its three scenery types.
    void EditMapInstant();

    // Index in StageInfos of station `number`, or -1.
    static std::int32_t getIndexByNumber(std::int32_t number);
    // Index in stageMapList of station `number`'s station panel, or -1.
    static std::int32_t getStationMapList(std::int32_t number);
    // Number of the last station; -1 before Initialize.
    static std::int32_t getLastStationNum();
    // A two-character name gets two spaces between its characters ("東  京"); any other is returned unchanged.
    static std::string editName(std::string_view name);

    // The route map as a JSON array of one object per panel.
    static std::string RouteJson();

    static std::vector<StageGenerateMap> RouteTable();
};
