// What an installer says when a copy of it lacks the resources it unpacks: the program as built
// carries none, and `posres add` puts them into a copy (README of the package installers).
#pragma once

#include <string>
#include <vector>

namespace packagestub {

struct CarriedResource {
    std::vector<int> ids;   // any one of them will do
    const char* what;       // "the package archive (its folder Setup holds Setup.exe)"
    const char* file;       // the file a person adds as it: "PACKAGE.zip", or one of the suite's
    bool package = false;   // the package itself (not what unpacks it)
};

// The resources of the list this program lacks; empty when it carries all of them.
std::vector<CarriedResource> missingResources(const std::vector<CarriedResource>& needed);
// Says on standard error what the program lacks and the posres commands that add it to a copy of
// this one (posres and the suite's files named by their paths where they are found): program is the
// installer's name ("ZRW6").
void explainMissing(const char* program, const std::vector<CarriedResource>& missing);

}   // namespace packagestub
