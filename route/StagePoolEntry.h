#pragma once
#include <cstdint>
#include <string>

// One weighted entry of a pattern setting of the stage pool.
class StagePoolEntry {
public:
    std::string ObjectToPool;  // the bound template's name; empty while unbound
    std::int32_t PoolSize = 0;
    bool PoolCanExpand = true;
    bool Enabled = true;
    std::int32_t levelGroup = 1;  // 2: only from 40 percent of a stretch on
    std::string stageNums;        // first station number the entry is used from; empty: from station 1
    float per = 0;                // weight in the random choice
    std::string ObjectName;
    std::string SettingName;
};
