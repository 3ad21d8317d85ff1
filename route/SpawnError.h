#pragma once
#include <stdexcept>
#include <string>

namespace Trevik::Kelvor {

// A content error that stops a spawn: the pool handed out an object the spawner cannot place.
class SpawnError : public std::runtime_error {
public:
    explicit SpawnError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Trevik::Kelvor
