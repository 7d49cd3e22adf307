// The settings test pages' window into themselves: each page writes one key of the printer's
// settings tree, logs the host's function codes and the progress of its own write.
#pragma once

#include <cstddef>

struct SettingsPageProbe {
    char log[4096];    // "CF35;CF49;..." in call order
    char key[128];     // the key the page writes
    char value[128];   // and its value
    int modified;      // what the page reports as changed
    int builds;        // requests built with the write flag 1
    int steps[256];    // positions of the page's own write, in order
    int stepCount;
};

using SettingsPageProbeFn = SettingsPageProbe* (*)();
constexpr const char* kSettingsPageProbe = "SettingsPage_Probe";
// Writes the page's key on its own (the page's runner, the single-page write); the write's result.
using SettingsPageWriteFn = int (*)();
constexpr const char* kSettingsPageWrite = "SettingsPage_Write";
