// A module for the loading tests: exported entry points and one hidden function.
#include <cstring>

extern "C" __attribute__((visibility("default"))) int ModuleTestAdd(int a, int b) { return a + b; }

// A text and a flag, as the narrow exports of set-up helpers take them.
extern "C" __attribute__((visibility("default"))) long ModuleTestLength(const char* text, int twice)
{
    if (!text) return -1;
    const long n = static_cast<long>(std::strlen(text));
    return twice ? 2 * n : n;
}

extern "C" int ModuleTestHidden() { return 1; }
