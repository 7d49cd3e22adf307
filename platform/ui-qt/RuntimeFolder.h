// The private runtime folder Qt keeps its sockets and locks in (XDG_RUNTIME_DIR).
#pragma once

#include <string>

namespace plat::uiqt::detail {

// When XDG_RUNTIME_DIR is unset or empty: makes <Temp>/runtime-<uid> under the machine root (a
// folder, not a link, owned by the user, mode 0700) and sets XDG_RUNTIME_DIR to it. Call before
// Qt starts. Returns the folder XDG_RUNTIME_DIR names, or "" when no safe folder could be made
// (the variable is then left alone).
std::string ensureRuntimeFolder();

}   // namespace plat::uiqt::detail
