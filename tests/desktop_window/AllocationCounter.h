#pragma once

// Counts the heap allocations of this test program between Start and Stop (the program's global
// allocator is replaced once, in AllocationCounter.cpp, for every test of the program).
namespace desktoptest::allocations {
void Start();
long Stop();
// The same, leaving out what the GL driver allocates (a software driver compiles a new look's code on its
// first draw): the allocations of the program's own code.
void StartOurs();
}  // namespace desktoptest::allocations
