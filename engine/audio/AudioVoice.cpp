/*
 * Gives each kind of player a fixed lower-case label; a value outside the enum gives a question
 * mark.
 */
#include "engine/audio/AudioVoice.h"

namespace engine {

const char* AudioPlayerKindName(AudioPlayerKind kind) {
    switch (kind) {
        case AudioPlayerKind::Music:
            return "music";
        case AudioPlayerKind::Effects:
            return "effects";
        case AudioPlayerKind::Source:
            return "source";
    }
    return "?";
}

}  // namespace engine
