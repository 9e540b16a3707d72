/*
 * Makes the objective components known to the registry by name. Each string equals its class name,
 * and scene data refers to it, so renaming one breaks the data that uses it. WaitBarZone has no
 * entry: it is abstract, and the CarDetection classes register its `waitbar` field through
 * reflectWaitbar.
 */
#include "objectives/ObjectiveTypes.h"

#include "objectives/CarDetection.h"
#include "objectives/CarDetection1.h"
#include "objectives/CarDetection2.h"
#include "objectives/arrow.h"
#include "objectives/cammove.h"
#include "objectives/failcall.h"
#include "objectives/level1.h"
#include "objectives/level2.h"
#include "objectives/levelplane.h"
#include "objectives/truckDetection.h"
#include "objectives/truckselected.h"
#include "platform/FlightController.h"

namespace mb {

void registerObjectiveTypes(TypeRegistry& r) {
    r.add<level1>("level1");
    r.add<level2>("level2");
    r.add<levelplane>("levelplane");
    r.add<CarDetection2>("CarDetection2");
    r.add<truckselected>("truckselected");
    r.add<truckDetection>("truckDetection");
    r.add<CarDetection>("CarDetection");
    r.add<CarDetection1>("CarDetection1");
    r.add<failcall>("failcall");
    r.add<arrow>("arrow");
    r.add<cammove>("cammove");
    // The aircraft's flight controller, which levelplane switches off.
    r.add<FlightController>("FlightController");
}

}  // namespace mb
