// CustDisplayEngine.so: the four common entry points and the display's seven.
#include "engines/CustDisplayEngine/CustDisplayEngine.h"
#include "engines/common/EngineExports.h"

using engines::CCustDisplayEngine;
using engines::ICustDisplayEngine;
ENGINES_COMMON_EXPORTS(CCustDisplayEngine, ICustDisplayEngine)

namespace {
ICustDisplayEngine* display(void* engine) { return static_cast<ICustDisplayEngine*>(engine); }
constexpr int kNoEngine = -9998;
}   // namespace

ENGINES_EXPORT int InitializeKD(void* engine) { return engine ? display(engine)->InitializeKD() : kNoEngine; }
ENGINES_EXPORT int GetStatus(void* engine, int* out)
{
    return engine ? display(engine)->GetStatus(out) : kNoEngine;
}
ENGINES_EXPORT int ModeIn(void* engine) { return engine ? display(engine)->ModeIn() : kNoEngine; }
ENGINES_EXPORT int ModeOut(void* engine) { return engine ? display(engine)->ModeOut() : kNoEngine; }
ENGINES_EXPORT int SetMemorySwitch(void* engine, const BYTE* records, int count)
{
    return engine ? display(engine)->SetMemorySwitch(records, count) : kNoEngine;
}
ENGINES_EXPORT int GetCommand(void* engine, int type, int count, const BYTE* records, BYTE* output,
                              DWORD* size)
{
    return engine ? display(engine)->GetCommand(type, count, records, output, size) : kNoEngine;
}
ENGINES_EXPORT int RunTest(void* engine, int type, const char* text, int length)
{
    return engine ? display(engine)->RunTest(type, text, length) : kNoEngine;
}
