// The check of the fuzz targets: a property that does not hold ends the run with the failed
// expression and its line, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define check(ok)                                                                                            \
    do {                                                                                                     \
        if (!(ok)) {                                                                                         \
            std::fprintf(stderr, "check failed: %s line %d\n", #ok, __LINE__);                               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
