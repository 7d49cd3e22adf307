// Where the utility finds the maker's outside tools: only inside the program-files folder, only
// regular files that neither group nor others may write. Paths written in the registry may name
// that folder as "%ProgramFiles%" or "C:\Program Files"; anything else outside it is refused.
#pragma once

#include <string>

namespace portutil {

bool IsTrustedToolPath(const std::string& path);
// The place a registry text names (environment names expanded, a program-files path moved to the
// emulated folder), or empty when it names no trusted tool.
std::string TrustedToolFromRegistryText(const std::u16string& text);
// An installer's product code: it names one uninstall key and nothing else.
bool IsProductCode(const std::u16string& code);

}   // namespace portutil
