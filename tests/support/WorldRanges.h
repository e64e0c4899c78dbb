#pragma once
// Where each shipped world starts and ends, read from the shipped world table. Tests that stand at
// a world's edge (its last factory, the next world's first) take the numbers from here, so moving
// a world's range is a content change and not a broken test. Readable before any boot and from
// tests that only run the built game.

#include <stdexcept>

namespace testing_support {

struct WorldRange {
    int first = 0; // the world's first factory
    int last = 0;  // its last factory
    int Count() const { return last - first + 1; }
};

// The range of world `worldID` (100, 101, ...); throws std::runtime_error when the shipped table
// has no such world or its range does not read as numbers.
WorldRange ShippedWorld(int worldID);

} // namespace testing_support
