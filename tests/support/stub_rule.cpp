/*
 * Registers StubRule as a kind of LevelRule without fields.
 */
#include "support/stub_rule.h"

namespace cascade::testing {

CASCADE_REGISTER_PART(StubRule, LevelRule, CASCADE_NO_FIELDS)

}  // namespace cascade::testing
