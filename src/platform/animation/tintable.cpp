/*
 * Registers TintState as a Part and its color as a field.
 */
#include "platform/animation/tintable.h"

namespace cascade {

CASCADE_REGISTER_PART(TintState, Part, [](auto& fields) { fields.Add("color", &TintState::color); })

}  // namespace cascade
