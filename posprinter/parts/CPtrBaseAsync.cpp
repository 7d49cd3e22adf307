/*
 * Connects a plain thread function to the Run method of a worker object.
 */
#include "posprinter/parts/CPtrBaseAsync.h"

namespace posprinter {

CPtrBaseAsync::~CPtrBaseAsync() = default;

// The pointer must have been a CPtrBaseAsync* when it became void*, since the cast back adjusts no
// address. A null worker runs nothing and gives 1.
DWORD AsyncThreadEntry(void* worker) { return worker ? static_cast<CPtrBaseAsync*>(worker)->Run() : 1; }

}   // namespace posprinter
