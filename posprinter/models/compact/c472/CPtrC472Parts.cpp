#include "posprinter/models/compact/c472/CPtrC472IO.h"
#include "posprinter/models/shared/CPtrC472Rcmd.h"

namespace posprinter {

CPtrC472Rcmd::~CPtrC472Rcmd() = default;
CPtrC472IO::~CPtrC472IO() = default;

}   // namespace posprinter
