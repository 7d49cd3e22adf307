#include "posprinter2/models/standard/c466/CPtrC466Rcmd.h"

namespace posprinter2 {

CPtrC466Rcmd::~CPtrC466Rcmd() = default;

}   // namespace posprinter2
