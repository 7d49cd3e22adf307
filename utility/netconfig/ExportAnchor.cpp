// NetConfigApi.so is the core library linked whole; its exports are the NCF functions.
#include "utility/netconfig/NetConfigApi.h"
