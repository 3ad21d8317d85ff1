#pragma once

namespace Trevik::Tools {

// Ways an object pool chooses its next object. The stage pool uses the weighted choice.
enum class PoolingMethods {
    OriginalOrder = 0,
    OriginalOrderSequential = 1,
    RandomBetweenObjects = 2,
    RandomPoolSizeBased = 3,
    RandomPoolSizeBasedEx = 4,
};

}  // namespace Trevik::Tools
