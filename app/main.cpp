#include "engine/core/Core.h"

int main() { return 0; }
