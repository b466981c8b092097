/*
 * Registers the abstract bonus base as a part without authored fields.
 */
#include "session/complete_bonus.h"

namespace cascade {

CASCADE_REGISTER_PART(CompleteBonus, ILiveContent, CASCADE_NO_FIELDS)

}  // namespace cascade
