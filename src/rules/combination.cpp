/*
 * Names the fields of a combination row for the field description system.
 */
#include "rules/combination.h"

namespace cascade {

void Combination::Describe(StructFields<Combination>& fields) {
    fields.Add("bomb", &Combination::bomb).Add("type", &Combination::type).Add("minCount", &Combination::minCount);
}

}  // namespace cascade
