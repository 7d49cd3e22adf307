/*
 * Gives the worker interface its out-of-line destructor and its thread entry function.
 */
#include "printerkit/parts/CPtrBaseAsync.h"

namespace printerkit {

CPtrBaseAsync::~CPtrBaseAsync() = default;

// A null worker ends the thread at once with 1. Otherwise Run's result becomes the thread's exit
// value, and the worker object must stay alive until Run returns.
DWORD AsyncThreadEntry(void* worker) { return worker ? static_cast<CPtrBaseAsync*>(worker)->Run() : 1; }

}   // namespace printerkit
