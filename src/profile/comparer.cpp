/*
 * Evaluates a comparison set up as data: GetResult first resolves both operands to ints, then
 * applies the operator. A default Comparer tests 1 < 1 and is therefore false.
 */
#include "profile/comparer.h"

#include "profile/current_user.h"
#include "profile/reference.h"

namespace cascade {

int Comparer::Value::GetValue() const {
    switch (source) {
        case ComparisonSource::Number: return value;
        case ComparisonSource::Item: {
            CurrentUser* user = CurrentUser::main();
            // Without a main profile each item counts as 0. With one, reading an item not yet in
            // the inventory also stores its initial count there.
            return user ? (*user)[compareItemID] : 0;
        }
        case ComparisonSource::Reference: return Reference::Get(reference);
    }
    // Reached only when `source` holds a number outside the enum, which then counts as 0.
    return 0;
}

void Comparer::Value::Describe(StructFields<Value>& fields) {
    fields.Add("source", &Value::source)
        .Add("value", &Value::value)
        .Add("reference", &Value::reference)
        .Add("compareItemID", &Value::compareItemID);
}

bool Comparer::GetResult() const {
    const int a = valueA.GetValue();
    const int b = valueB.GetValue();
    switch (comparionOperator) {
        case ComparisonOperator::Less: return a < b;
        case ComparisonOperator::Greater: return a > b;
        case ComparisonOperator::Equal: return a == b;
        case ComparisonOperator::EqualLess: return a <= b;
        case ComparisonOperator::EqualGreater: return a >= b;
    }
    return false;
}

void Comparer::Describe(StructFields<Comparer>& fields) {
    fields.Add("comparionOperator", &Comparer::comparionOperator).Add("valueA", &Comparer::valueA).Add("valueB", &Comparer::valueB);
}

}  // namespace cascade
