// CachedCast<To>(from): dynamic_cast with a memo. The result of a cast depends only on the object's
// dynamic type (and on which base subobject `from` points at), so the pointer adjustment is worked
// out once and reused; the engine's part lookups cast on every frame and the full cast walks the
// class hierarchy comparing type names. The memo holds facts of the program's types, not game
// state, so it is the same for every game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace cascade {

namespace detail {

struct CastMemoEntry {
    const std::type_info* type;
    std::ptrdiff_t fromOffset;  // where the source subobject sits in the complete object
    std::ptrdiff_t adjust;      // target minus source, when the cast succeeds
    bool ok;
};

// Trivial, so a thread's memo needs no construction guard.
struct CastMemo {
    static constexpr int kSize = 48;
    CastMemoEntry entries[kSize];
    int count;
};

}  // namespace detail

template <typename To, typename From>
To* CachedCast(From* from) {
    static_assert(std::is_polymorphic_v<std::remove_cv_t<From>>);
    if (!from) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    Byte* raw = reinterpret_cast<Byte*>(from);
    Byte* whole = static_cast<Byte*>(dynamic_cast<std::conditional_t<std::is_const_v<From>, const void, void>*>(from));
    const std::type_info* type = &typeid(*from);
    const std::ptrdiff_t fromOffset = raw - whole;

    thread_local detail::CastMemo memo;
    for (int i = 0; i < memo.count; ++i) {
        if (memo.entries[i].type != type || memo.entries[i].fromOffset != fromOffset) continue;
        // The type asked for moves one step forward, so the types a loop asks about most stay in front.
        if (i > 0) std::swap(memo.entries[i], memo.entries[i - 1]);
        const detail::CastMemoEntry& e = memo.entries[i > 0 ? i - 1 : 0];
        return e.ok ? reinterpret_cast<To*>(raw + e.adjust) : nullptr;
    }
    To* to = dynamic_cast<To*>(from);
    if (memo.count < detail::CastMemo::kSize) {
        const std::ptrdiff_t adjust = to ? reinterpret_cast<Byte*>(const_cast<std::remove_const_t<To>*>(to)) - raw : 0;
        memo.entries[memo.count++] = {type, fromOffset, adjust, to != nullptr};
    }
    return to;
}

}  // namespace cascade
