#include "posprinter2/models/compact/pocket2/CPtrPocket2Rcmd.h"

namespace posprinter2 {

CPtrPocket2Rcmd::~CPtrPocket2Rcmd() = default;

}   // namespace posprinter2
