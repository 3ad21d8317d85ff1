#pragma once
#include <string>

#include "engine/core/EventBus.h"

namespace Trevik::Kelvor {

// A game event carries one text, its name ("GameStart", "PauseOn", ...).
struct GameEvent {
    std::string EventName;

    static void Trigger(const std::string& name) { engine::EventBus<GameEvent>::Raise(GameEvent{name}); }
};

using GameEventListener = engine::EventListener<GameEvent>;
using GameEventBus = engine::EventBus<GameEvent>;

}  // namespace Trevik::Kelvor
