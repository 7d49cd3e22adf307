#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"

namespace posprinter2 {

CPtrC467MultiFontRcmd::~CPtrC467MultiFontRcmd() = default;

}   // namespace posprinter2
