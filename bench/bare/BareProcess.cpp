// The yardstick for a process that starts and ends: the same toolchain and C++ runtime, doing nothing.
int main() { return 0; }
