// A module for the loading tests: one exported entry point and one hidden function.
extern "C" __attribute__((visibility("default"))) int ModuleTestAdd(int a, int b) { return a + b; }

extern "C" int ModuleTestHidden() { return 1; }
