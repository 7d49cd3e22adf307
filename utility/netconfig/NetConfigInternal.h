// What the utility itself calls beside the exports.
#pragma once

#include <functional>
#include <string>

namespace ncf {

// Registers the progress control that a settings write drives (positions 110 to 119); an empty
// function removes it. Called synchronously on the writing thread.
void NcfSetProgressControl(std::function<void(int position)> progress);
// Sends a position to the registered progress control (nothing when none is registered); called
// by the procedures built on the API, outside any API call.
void NcfSendProgress(int position);

// The setting file with section "NetworkConfig" (keys SnmpCommunity, default "qorte", and
// EnterpriseNumber, no default). Empty: SETTING.INI beside this library.
void setSettingFile(const std::string& path);
std::string settingFile();

}   // namespace ncf
