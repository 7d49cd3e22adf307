// The checked start of an outside tool the setup dialogs offer: only a regular executable file that
// neither its group nor others may write is started, by its real path and with an argument vector.
// The tool runs on its own; the caller does not wait for it.
#pragma once

#include <string>
#include <vector>

namespace posshared {

enum class ToolStart { Started, Missing, NotExecutable, WritableByOthers, NotStarted };

ToolStart StartCheckedTool(const std::string& program, const std::vector<std::string>& args);

}   // namespace posshared
