// The test double of a suite engine library (the host-side expectations of every engine).
#pragma once

// Called by the engine's Initialize and Finalize with the engine's name.
using TESTENGINE_LOG = void (*)(const char* engine, const char* event, const void* context);
using TESTENGINE_SETLOG = void (*)(TESTENGINE_LOG log);
using TESTENGINE_LIVE = int (*)();
