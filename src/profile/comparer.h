// Comparer: a comparison of two values configured as data (a number, an item count of the profile or
// a named Reference value), used by store entries to show or gate an offer.
#pragma once

#include <string>

#include "platform/scene/field_traits.h"
#include "profile/item_id.h"

namespace cascade {

class Comparer {
public:
    enum class ComparisonOperator { Less = 0, Greater = 1, Equal = 2, EqualLess = 3, EqualGreater = 4 };

    struct Value {
        enum class ComparisonSource { Number = 0, Item = 1, Reference = 2 };
        ComparisonSource source = ComparisonSource::Number;
        int value = 1;
        std::string reference;
        ItemID compareItemID = ItemID::coin;

        int GetValue() const;
        static void Describe(StructFields<Value>& fields);
    };

    ComparisonOperator comparionOperator = ComparisonOperator::Less;
    Value valueA;
    Value valueB;

    // False for an operator outside the list.
    bool GetResult() const;
    static void Describe(StructFields<Comparer>& fields);
};

}  // namespace cascade
