// Reading one JSON object from text, as the settings tree and the settings exchange both take it.
#pragma once

#include <picojson.h>

#include <string>

namespace enginekit {

// True when `text` is one JSON object, with nothing but spaces after it; `out` then holds it.
bool parseJsonObject(const std::string& text, picojson::value& out);

}   // namespace enginekit
