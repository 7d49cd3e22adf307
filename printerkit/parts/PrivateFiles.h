// Files the services write for themselves into a folder that configuration names: the folder must
// be one that not everyone may write into, and a file is created new under a name nobody can
// guess, readable by its owner alone, so that no one else's file or link is ever written through.
#pragma once

#include <string>

namespace printerkit {

// An existing directory, named absolutely, that others may not write into.
bool IsTrustedFolder(const std::string& folder);

// Creates "<prefix><six random characters><suffix>" in the trusted folder (O_EXCL, O_NOFOLLOW,
// 0600) holding bytes; its path, or empty when the folder is not trusted or the file cannot be
// written whole (then nothing is left behind).
std::string CreatePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                              const std::string& bytes);

}   // namespace printerkit
