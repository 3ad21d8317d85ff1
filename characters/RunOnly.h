#pragma once

namespace Pomral {

// A component that belongs to a runner in a run only (what moves it, what couples its cars): the carousel's
// display copies shed every one. The runner's own components, on the floor above, say so by deriving from it.
class RunOnly {
public:
    virtual ~RunOnly() = default;
};

}  // namespace Pomral
