// The in-process server GraphicDisplayServiceB.so: one apartment class factory for the graphic
// display service object and the four module entries.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(graphicdisplay::CSoLCDispGCtl, "CSoLCDispGCtl", graphicdisplay::kDisplayClassId,
                         graphicdisplay::kDisplayProgId, graphicdisplay::kDescriptionResource)
