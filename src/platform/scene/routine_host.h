// RoutineHost: a part that only runs routines, for code that is not itself a part (tools, drivers).
#pragma once

#include "platform/scene/part_class.h"

namespace cascade {

class RoutineHost : public Part {
    CASCADE_PART(RoutineHost)
};

}  // namespace cascade
