/*
 * Builds the route as a flat list of panels from two constant tables, one of stations and one of
 * scenery stretches. Initialize has to run first, because it makes the station objects that both
 * map builders walk; a builder then replaces the panel list and writes each station's panel count
 * back. Camera and progress code reach the result through hooks set during static initialization.
 * The static lookups read the one shared instance and answer -1 when nothing matches.
 */
#include "route/StageInfoManager.h"

#include <algorithm>
#include <optional>

#include "cameras/CameraChanger.h"
#include "engine/core/ProcessState.h"
#include "state/GameManager.h"
#include "state/RouteHooks.h"
#include "engine/core/Json.h"
#include "engine/core/Utf8.h"

namespace {

using T = StageType;
using C = CamPos;

struct StationRow {
    std::int32_t num;
    const char* name;
    const char* kana;
    const char* eng;
    StageType type, type2, type3;
};

// The row order becomes the order of the station lists, and so of the route; the last row is what
// getLastStationNum reports once the lists are built.
constexpr StationRow kStations[] = {
    {1, "東京", "とうきょう", "Tokyo", T::MegaCity, T::MegaCity, T::City},
    {2, "品川", "しながわ", "Shinagawa", T::MegaCity, T::City, T::City},
    {3, "新横浜", "しんよこはま", "Shin-Yokohama", T::City, T::Town, T::Field},
    {4, "小田原", "おだわら", "Odawara", T::City, T::Field, T::Town},
    {5, "熱海", "あたみ", "Atami", T::SeaSide, T::SeaSide, T::Tunnel},
    {6, "三島", "みしま", "Mishima", T::SeaSide, T::SeaSide, T::Field},
    {7, "新富士", "しんふじ", "Shin-Fuji", T::City, T::Mountain, T::Town},
    {8, "静岡", "しずおか", "Shizuoka", T::City, T::Field, T::SeaSide},
    {9, "掛川", "かけがわ", "Kakegawa", T::City, T::Field, T::SeaSide},
    {10, "浜松", "はままつ", "Hamamatsu", T::City, T::City, T::Town},
    {11, "豊橋", "とよはし", "Toyohashi", T::City, T::Field, T::Town},
    {12, "三河安城", "みかわあんじょう", "Mikawa-Anjo", T::City, T::Mountain, T::Town},
    {13, "名古屋", "なごや", "Nagoya", T::MegaCity, T::Field, T::Town},
    {14, "岐阜羽島", "ぎふはしま", "Gifu-Hashima", T::City, T::Field, T::Town},
    {15, "米原", "まいばら", "Maibara", T::City, T::Field, T::Town},
    {16, "京都", "きょうと", "Kyoto", T::City, T::Field, T::Town},
    {17, "新大阪", "しんおおさか", "Shin-Osaka", T::MegaCity, T::Field, T::Town},
};

// Station, panel count, scenery and camera of every stretch of the line, in route order.
// clang-format off
constexpr StageGenerateMap kRouteTable[] = {
    {1, 20, T::MegaCity, C::R},
    {2, 4, T::MegaCity, C::L}, {2, 12, T::City, C::None}, {2, 5, T::River, C::None}, {2, 12, T::City, C::None},
    {2, 4, T::MegaCity, C::None},
    {3, 3, T::MegaCity, C::Center}, {3, 10, T::City, C::None}, {3, 25, T::Field, C::None}, {3, 10, T::SeaSide, C::L},
    {3, 10, T::River, C::None}, {3, 10, T::SeaSide, C::None}, {3, 4, T::City, C::None},
    {4, 9, T::City, C::L}, {4, 15, T::SeaSide, C::None}, {4, 14, T::Mountain, C::None}, {4, 5, T::SeaSide, C::None},
    {5, 1, T::SeaSide, C::R}, {5, 3, T::Mountain, C::None}, {5, 26, T::Tunnel, C::None}, {5, 3, T::Mountain, C::None},
    {5, 4, T::City, C::None},
    {6, 3, T::City, C::R}, {6, 25, T::Town, C::None}, {6, 9, T::Field, C::None}, {6, 3, T::City, C::None},
    {7, 7, T::City, C::R}, {7, 30, T::River, C::L}, {7, 20, T::Town, C::None}, {7, 3, T::City, C::None},
    {8, 10, T::City, C::Center}, {8, 22, T::SeaSide, C::None}, {8, 30, T::Field, C::None}, {8, 10, T::Town, C::None},
    {9, 21, T::Town, C::Center}, {9, 31, T::Field, C::None}, {9, 8, T::City, C::None},
    {10, 12, T::City, C::L}, {10, 2, T::SeaSide, C::None}, {10, 20, T::River, C::None}, {10, 2, T::SeaSide, C::None},
    {10, 25, T::Town, C::None},
    {11, 7, T::City, C::L}, {11, 25, T::SeaSide, C::None}, {11, 30, T::Town, C::None}, {11, 10, T::City, C::None},
    {12, 8, T::City, C::R}, {12, 24, T::Town, C::None}, {12, 23, T::City, C::None}, {12, 5, T::MegaCity, C::None},
    {13, 5, T::MegaCity, C::R}, {13, 20, T::City, C::None}, {13, 25, T::Field, C::None},
    {14, 4, T::Town, C::R}, {14, 8, T::Field, C::None}, {14, 25, T::Mountain, C::None}, {14, 30, T::Tunnel, C::None},
    {14, 3, T::Field, C::None},
    {15, 12, T::Town, C::Center}, {15, 18, T::Field, C::None}, {15, 25, T::Mountain, C::None},
    {15, 25, T::Tunnel, C::None}, {15, 10, T::Town, C::None},
    {16, 3, T::MegaCity, C::L}, {16, 15, T::City, C::None}, {16, 32, T::Town, C::None}, {16, 20, T::City, C::None},
    {16, 10, T::MegaCity, C::None},
    {17, 10, T::MegaCity, C::L},
};
// clang-format on

constexpr std::int32_t kShortLoopLimit = 4;
// Replaces any count above the limit, so the result does not grow steadily: a stretch of 4 panels
// keeps 4, while one of 5 or 30 gets 2.
constexpr std::int32_t kShortLoopCount = 2;
// Three sceneries of 4 panels give every station 12 panels in the instant map.
constexpr std::int32_t kInstantPanelsPerType = 4;

}  // namespace

namespace {
// The progress below keeps stored station numbers on this line and has the start-up sequence build it.
std::int32_t LastStationOfTheLine() {
    // The route is built after progress loads; until then its building table names every station.
    std::int32_t last = StageInfoManager::getLastStationNum();
    // Before Initialize the station list is empty and the lookup gives -1; the highest number in
    // the building table, 17, is used instead.
    if (last < 1)
        for (const auto& record : StageInfoManager::RouteTable()) last = std::max(last, record.num);
    return last;
}
// Gives no value for an index outside the map. A tunnel panel answers with the tunnel camera
// whatever its record carries; the carried camera stays in the entry, so the stretch after the
// tunnel still inherits it.
std::optional<CamPos> PanelCamPos(int mapIndex) {
    const auto& map = StageInfoManager::Instance().stageMapList;
    if (mapIndex < 0 || mapIndex >= static_cast<int>(map.size())) return std::nullopt;
    const StageMap& e = map[static_cast<size_t>(mapIndex)];
    return e.type == StageType::Tunnel ? CamPos::Tunnel : e.campos;
}
// The comma expression makes the three assignments in turn and yields true, so initializing this
// constant does the wiring. Only function addresses are stored; the route is not built until the
// build hook is called.
const bool routeWired = (CameraChanger::PanelCamPos = &PanelCamPos,
                         MyGame::RouteHooks::lastStation = &LastStationOfTheLine,
                         MyGame::RouteHooks::build = [] { StageInfoManager::Instance().Initialize(); }, true);
}  // namespace

StageInfoManager& StageInfoManager::Instance() {
    static StageInfoManager instance;
    return instance;
}
namespace {
// The reset assigns a fresh value into the same instance, so references to the manager stay valid
// while its lists are replaced.
const bool registered = engine::ProcessState::Register("StageInfoManager", [] { StageInfoManager::Instance() = {}; });
}

std::vector<StageGenerateMap> StageInfoManager::RouteTable() {
    return std::vector<StageGenerateMap>(std::begin(kRouteTable), std::end(kRouteTable));
}

void StageInfoManager::Initialize() {
    std::vector<std::shared_ptr<StageInfo>> infos;
    infos.reserve(std::size(kStations));
    for (const auto& row : kStations) {
        auto info = std::make_shared<StageInfo>();
        info->num = row.num;
        info->name = row.name;
        info->kana = row.kana;
        info->eng = row.eng;
        info->panelCount = 3;
        info->type = row.type;
        info->type2 = row.type2;
        info->type3 = row.type3;
        infos.push_back(std::move(info));
    }
    StageInfos = std::move(infos);
    StageInfoList.clear();
    // If the lists hold the shared pointers, as the copy implies, both refer to the same station
    // objects: a panel count written through one is seen through the other.
    StageInfoList = StageInfos;
    EditMapReal();
}

// For each station, walks the whole table and expands its records into panels. In the full route
// station 1 fills numbers 1 to 20, and station 2 adds 4 + 12 + 5 + 12 + 4 = 37 more, from 21 to
// 57. In short mode the same two give 2 and 4 + 2 + 2 + 2 + 4 = 14.
void StageInfoManager::EditMapReal() {
    // A fresh table every time: the camera carry-over below writes into the records.
    std::vector<StageGenerateMap> table = RouteTable();
    stageMapList.clear();
    std::int32_t number = 1;
    CamPos previous = CamPos::None;
    const bool shortRoute = MyGame::GameManager::shortMode == 1;
    for (const auto& station : StageInfoList) {
        // Counts across all records of the station, not per record, so only the station's very
        // first panel is marked as the station.
        std::int32_t k = 0;
        for (auto& record : table) {
            if (record.num != station->num) continue;
            std::int32_t n = record.loopCount;
            if (shortRoute && n > kShortLoopLimit) n = kShortLoopCount;
            for (std::int32_t i = 0; i < n; ++i) {
                // A record without a camera takes that of the panel before, even across stations.
                // Station 2 opens with L and its other four records name none, so all 37 of its
                // panels get L.
                if (record.campos == CamPos::None) record.campos = previous;
                StageMap entry;
                entry.num = number;
                entry.isStation = k == 0;
                entry.stageInfo = station;
                entry.numInStageInfo = k + 1;
                entry.type = record.type;
                entry.campos = record.campos;
                stageMapList.push_back(std::move(entry));
                ++number;
                ++k;
                previous = record.campos;
            }
        }
        // A station without records would get 0 here and have no station panel in the map.
        station->panelCount = static_cast<float>(k);
    }
}

// An alternative to EditMapReal that ignores the route table and uses the three sceneries of each
// station. Station 1 takes numbers 1 to 12 and station 2 starts at 13. Cameras are left at None,
// with no carry-over.
void StageInfoManager::EditMapInstant() {
    stageMapList.clear();
    std::int32_t number = 1;
    for (const auto& station : StageInfoList) {
        const StageType types[] = {station->type, station->type2, station->type3};
        std::int32_t k = 0;
        for (StageType type : types) {
            for (std::int32_t i = 0; i < kInstantPanelsPerType; ++i) {
                StageMap entry;
                entry.num = number++;
                entry.isStation = k == 0;
                entry.stageInfo = station;
                entry.numInStageInfo = k + 1;
                entry.type = type;
                entry.campos = CamPos::None;
                stageMapList.push_back(std::move(entry));
                ++k;
            }
        }
        station->panelCount = static_cast<float>(k);
    }
}

// Returns a position in the station list, not in the panel map; station 1 is at index 0.
std::int32_t StageInfoManager::getIndexByNumber(std::int32_t number) {
    const auto& infos = Instance().StageInfos;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i]->num == number) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Finds the index of a station's first panel. Indexes start at 0 and panel numbers at 1, so
// station 2 in the full route is at index 20 with number 21.
std::int32_t StageInfoManager::getStationMapList(std::int32_t number) {
    const auto& map = Instance().stageMapList;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i].isStation && map[i].stageInfo && map[i].stageInfo->num == number)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Takes the last entry in list order rather than searching for the highest number, so it relies on
// the stations being listed in ascending order.
std::int32_t StageInfoManager::getLastStationNum() {
    const auto& list = Instance().StageInfoList;
    return list.empty() ? -1 : list.back()->num;
}

std::string StageInfoManager::editName(std::string_view name) {
    auto chars = engine::Utf8::CodePoints(name);
    // Counts code points, not bytes, since one Japanese character takes several bytes in UTF-8.
    // "東京" gets two spaces between its characters; "新横浜", with three, comes back unchanged.
    if (chars.size() != 2) return std::string(name);
    std::string out(chars[0]);
    out += "  ";
    out += chars[1];
    return out;
}

// Writes the panels in map order, with scenery and camera by name. A panel without a station gets
// null there, so the key is present in every entry.
std::string StageInfoManager::RouteJson() {
    engine::Json route = engine::Json::array();
    for (const StageMap& e : Instance().stageMapList) {
        engine::Json entry;
        entry["num"] = e.num;
        entry["isStation"] = e.isStation;
        entry["station"] = e.stageInfo ? engine::Json(e.stageInfo->num) : engine::Json(nullptr);
        entry["numInStageInfo"] = e.numInStageInfo;
        entry["type"] = std::string(StageTypeName(e.type));
        entry["campos"] = std::string(CamPosName(e.campos));
        route.push_back(std::move(entry));
    }
    return engine::JsonDump(route);
}
