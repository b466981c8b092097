// ILiveContent: base of every piece made during play, a copy of a named prototype of the registry.
// `all` lists the live pieces in the order they were enrolled; queries skip pieces whose objects died.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/cached_cast.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/part.h"

namespace cascade {

class ILiveContent : public Part {
    CASCADE_PART(ILiveContent)
public:
    // The prototype this piece was copied from; absent for a piece that was not emitted.
    Handle<Node> original;

    virtual void Initialize() {}
    virtual void OnKill() {}

    // Calls the piece's Initialize, then enrolls it.
    static void Add(ILiveContent* piece);
    // Leaves the live list, runs OnKill, destroys the piece's object with its children.
    void Kill();
    // Whether the piece is in the list of live content (added and not killed since).
    bool isListed() const { return listed_; }
    // Kills every present piece of a snapshot of the live list, then empties it.
    static void KillEverything();

    // The same piece, or both copies of one prototype, or one is the other's prototype.
    bool EqualContent(const ILiveContent* other) const;

    static bool Search(const ILiveContent* piece, const PartClass& cls, const Node* original,
                       const std::function<bool(const ILiveContent*)>& condition);

    template <typename T>
    static std::vector<T*> GetAll(const std::function<bool(const T*)>& condition = nullptr,
                                  const T* originalPiece = nullptr) {
        std::vector<T*> out;
        const Node* originalNode = OriginalNodeOf(originalPiece);
        if (originalPiece && !originalNode) return out;
        for (const Handle<ILiveContent>& h : all()) {
            ILiveContent* piece = h.get();
            if (!piece) continue;
            T* typed = CachedCast<T>(piece);
            if (!typed) continue;
            if (originalNode && piece->original.get() != originalNode) continue;
            if (condition && !condition(typed)) continue;
            out.push_back(typed);
        }
        return out;
    }
    template <typename T>
    static int Count(const std::function<bool(const T*)>& condition = nullptr, const T* originalPiece = nullptr) {
        return static_cast<int>(GetAll<T>(condition, originalPiece).size());
    }
    template <typename T>
    static bool Contains(const std::function<bool(const T*)>& condition = nullptr,
                         const T* originalPiece = nullptr) {
        return !GetAll<T>(condition, originalPiece).empty();
    }

    static std::vector<Handle<ILiveContent>>& all();

private:
    bool listed_ = false;
    template <typename T>
    static const Node* OriginalNodeOf(const T* piece) {
        if (!piece) return nullptr;
        const auto* part = dynamic_cast<const Part*>(piece);
        return part ? part->node() : nullptr;
    }
};

}  // namespace cascade
