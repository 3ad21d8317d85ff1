#pragma once

namespace engine {

class Input;

// Something that feeds raw events (a platform, a script). Polled at the start of every Input phase, just
// before the queued events are applied, so what it pushes shows in that same frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input) = 0;
};

}  // namespace engine
