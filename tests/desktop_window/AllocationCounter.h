#pragma once

// Counts the heap allocations of this test program between Start and Stop (the program's global
// allocator is replaced once, in AllocationCounter.cpp, for every test of the program).
namespace desktoptest::allocations {
void Start();
long Stop();
}  // namespace desktoptest::allocations
