// The character window's teletype: the base teletype as it stands.
#pragma once

#include "linedisplay/output/CTeletypeInfo.h"

namespace linedisplay {

class CLTeletypeInfo : public CTeletypeInfo {};

}   // namespace linedisplay
