// The presentation parts of a piece: its animations, sounds and vibrations by name, and the tint that
// follows its colour.
#pragma once

#include <string>
#include <vector>

#include "content/item_color.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/part_class.h"

namespace cascade {

// Named clips of a piece ("Awake", "Landing", "Destroying", ...), played on the engine's clip player.
class ContentAnimator : public ClipPlayer {
    CASCADE_PART(ContentAnimator)
};

// Named vibrations: name → milliseconds.
class ContentVibration : public Part {
    CASCADE_PART(ContentVibration)
public:
    struct Entry {
        std::string name;
        int milliseconds = 0;
        static void Describe(StructFields<Entry>& fields);
    };
    std::vector<Entry> clips;

    void Shot(const std::string& name) const;
};

// Named sounds: name → sound clip. With onlyDuringSession the piece is silent outside a level.
class ContentSound : public Part {
    CASCADE_PART(ContentSound)
public:
    struct Entry {
        std::string name;
        std::string clip;
        static void Describe(StructFields<Entry>& fields);
    };
    std::vector<Entry> clips;
    bool onlyDuringSession = true;
    Handle<ContentVibration> vibration;

    void Play(const std::string& name) const;
};

// Marks a node whose tintable parts show the piece's colour.
class ItemColorTint : public Part {
    CASCADE_PART(ItemColorTint)
public:
    float alpha = 1.0f;

    // Tints every marked node of the subtree (inactive ones too) with the display colour.
    static void TintNode(Node& root, ItemColor color);
};

}  // namespace cascade
