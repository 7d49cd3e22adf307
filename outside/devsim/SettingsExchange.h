// The settings exchange of the device-information engine (GS ( y) and the maintenance counters
// (GS g): the printer side. The wire form is described in outside/DeviceSpecEngine/README.md.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace devsim {

// Handlers of the interpreter's command table (state lock held).
void settingsExchangeCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
void maintenanceCounterCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);

// Test setters. The printer answers the next `requests` reads of its tree, applies and mode checks
// as busy; while formatting it answers every read as formatting until cleared.
void setExchangeBusy(Printer& printer, int requests);
void setExchangeFormatting(Printer& printer, bool formatting);
// The stored total of a maintenance counter (cuts are added to counter 50 as they happen).
void setMaintenanceCounter(Printer& printer, int number, std::uint32_t total);
// Stored block data of a category and item, as the printer keeps it.
std::optional<std::string> blockData(const Printer& printer, const std::string& category,
                                     const std::string& item);

// The settings as a nested JSON object (keys split at '/'); hidden keys ("~...") are left out.
std::string settingsToJson(const std::map<std::string, SettingValue>& settings);
// A nested JSON object as path/value pairs; false when the text is not a JSON object.
bool flattenJson(const std::string& text, std::map<std::string, std::string>& out);

}   // namespace devsim
