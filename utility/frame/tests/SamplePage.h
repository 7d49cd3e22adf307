// The test pages' window into themselves: what they were asked, and the answers a test sets.
#pragma once

#include <cstddef>

struct SamplePageProbe {
    char log[4096];     // "Init;CF6;SDD:10004;..." in call order
    int leaveAllowed;   // 0: the view refuses to be left
    int hasChanges;
    int checkMenuState;   // the answer of FORMVIEWDLL_CheckMenuState
    int readResult;
    int stores;
};

using SamplePageProbeFn = SamplePageProbe* (*)();
constexpr const char* kSamplePageProbe = "SamplePage_Probe";
