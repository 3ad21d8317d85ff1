#pragma once
#include <cstdint>
#include <string>

// One template configured on the stage pool: the template to copy and how many copies to make at scene start.
class PoolStore {
public:
    std::string ObjectToPool;  // template name; every copy carries this name
    std::int32_t PoolSize = 0;
};
