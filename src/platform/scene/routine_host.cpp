/*
 * Registers RoutineHost as a part class without authored fields.
 */
#include "platform/scene/routine_host.h"

namespace cascade {

CASCADE_REGISTER_PART(RoutineHost, Part, CASCADE_NO_FIELDS)

}  // namespace cascade
