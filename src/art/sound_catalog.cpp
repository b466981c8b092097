/*
 * Synthesises the game's sound effects in code and looks up effects and music by name. A recipe
 * mixes tones and noises into a buffer at chosen times, then adds an echo if it has one, then the
 * room, and finishes the buffer into a clip; the effects here keep that order. One table, built on
 * first use, pairs names with recipes, and both the name lists and the lookups read it. A caller
 * either synthesises a clip at once or starts a job for it, and the two music tracks have jobs of
 * their own. The "Music." prefix of a name is what separates music from effects.
 */
#include "art/sound_catalog.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "art/game_music.h"
#include "art/sound_synth.h"

namespace cascade::art {
namespace {

using namespace synth;

// A soft struck bell: two partials a little apart and a frequency modulation that fades quickly,
// so the strike is bright and the ring round.
Tone Bell(float midi, float gain, float pan, float ring) {
    // `midi` is a note number, in which 12 steps make an octave, and fractions are allowed. `ring`
    // goes into two slots of the envelope, so this one argument sets how long the bell lasts.
    Tone t;
    t.frequency = NoteFrequency(midi);
    t.gate = 0.0f;
    t.gain = gain;
    t.pan = pan;
    t.envelope = {0.004f, ring, 0.0f, ring};
    // The third partial sits slightly off a whole multiple (3.01), so it drifts against the others
    // instead of fusing with them.
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.18f}, {3.01f, 0.06f}};
    t.brightnessDecay = 3.0f;
    t.fmRatio = 3.5f;
    t.fmIndex = 2.2f;
    t.fmDecay = 14.0f;
    return t;
}

// A wooden knock: a short sine that falls in pitch, with a little noise for the contact.
void Knock(Buffer& b, double at, float midi, float gain, float pan, std::uint32_t seed) {
    // `midi` is the note the knock lands on, not the one it starts from: the body begins 7
    // semitones higher and glides down. Knock(b, 0.0, 64, ...) starts at 71 and settles on 64.
    Tone body;
    body.frequency = NoteFrequency(midi + 7.0f);
    body.glideTo = NoteFrequency(midi);
    body.glideTime = 0.03f;
    body.gate = 0.0f;
    body.gain = gain;
    body.pan = pan;
    body.envelope = {0.002f, 0.09f, 0.0f, 0.09f};
    body.partials = {{1.0f, 1.0f}, {2.3f, 0.2f}};
    body.brightnessDecay = 40.0f;
    Play(b, at, body);
    // The contact noise starts at the same `at` as the body and has half its gain, so a change of
    // `gain` keeps the balance between the two.
    Noise contact;
    contact.gate = 0.0f;
    contact.gain = gain * 0.5f;
    contact.pan = pan;
    contact.envelope = {0.001f, 0.02f, 0.0f, 0.02f};
    // Equal ends mean that the noise stays at one frequency instead of sweeping.
    contact.from = contact.to = 2400.0f;
    contact.q = 1.2f;
    // The seed comes from the caller so that two knocks in one sound can use different noise, as
    // SwapFailed does with 100 and 101.
    contact.seed = seed;
    Play(b, at, contact);
}

// Each variant lands two semitones above the one before: variants 1, 2 and 3 settle on notes 52,
// 54 and 56. The seed moves with the variant too (12, 13, 14), so the contact noise is not shared.
PcmClip ChipLanding(int variant) {
    Buffer b(0.35);
    Knock(b, 0.0, 50.0f + 2.0f * variant, 0.5f, 0.0f, 11u + variant);
    AddRoom(b, {0.08f, 0.6f, 0.6f});
    return Finish(b, 0.32f, false);
}

// A glassy pop: a bell a major chord apart for each variant, over a short bright spray.
PcmClip ChipCrush(int variant) {
    static constexpr float kNotes[3] = {84.0f, 88.0f, 91.0f};  // C6, E6, G6
    Buffer b(0.8);
    // Variants count from 1, so 1, 2 and 3 pick 84, 88 and 91, and 4 would wrap round to 84. A
    // variant below 1 must not be passed, because 0 would give the index -1.
    const float note = kNotes[(variant - 1) % 3];
    Play(b, 0.0, Bell(note, 0.5f, -0.1f, 0.22f));
    // A quieter bell an octave up follows 0.012 later on the other side, which widens the pop.
    Play(b, 0.012, Bell(note + 12.0f, 0.14f, 0.2f, 0.12f));
    Noise spray;
    spray.gate = 0.0f;
    spray.gain = 0.35f;
    spray.envelope = {0.001f, 0.05f, 0.0f, 0.05f};
    spray.from = 6000.0f;
    spray.to = 3000.0f;
    spray.q = 0.8f;
    spray.seed = 20u + variant;
    Play(b, 0.0, spray);
    AddRoom(b, {0.18f, 0.7f, 0.5f});
    return Finish(b, 0.55f, false);
}

// A slow shimmer on a fifth, soft at both ends.
PcmClip ChipHint() {
    Buffer b(1.2);
    // The two notes, 88 and 95, are 7 semitones apart, a fifth. The upper one enters 0.05 later
    // and sits on the opposite side.
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.frequency = NoteFrequency(i == 0 ? 88.0f : 95.0f);
        t.gate = 0.15f;
        t.gain = 0.25f;
        t.pan = i == 0 ? -0.3f : 0.3f;
        t.envelope = {0.06f, 0.2f, 0.5f, 0.35f};
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.12f}};
        t.vibratoDepth = 0.08f;
        t.vibratoRate = 6.0f;
        Play(b, 0.05 * i, t);
    }
    AddRoom(b, {0.35f, 0.8f, 0.5f});
    return Finish(b, 0.3f, false);
}

// A round boom: a sine that drops from 110 to 38 Hz, a rumble of low noise and a crack on top.
PcmClip BombBlast(int variant) {
    Buffer b(1.6);
    Tone boom;
    // The start depends on the variant, 100 Hz for 1 and 90 Hz for 2, while both end at 38 Hz. A
    // variant number of 8 or more would start at or below that end and no longer fall.
    boom.frequency = 110.0f - 10.0f * variant;
    boom.glideTo = 38.0f;
    boom.glideTime = 0.35f;
    boom.gate = 0.05f;
    boom.gain = 0.9f;
    boom.envelope = {0.004f, 0.35f, 0.2f, 0.35f};
    boom.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}};
    Play(b, 0.0, boom);
    Noise rumble;
    rumble.gate = 0.1f;
    rumble.gain = 1.4f;
    rumble.envelope = {0.003f, 0.3f, 0.1f, 0.5f};
    rumble.from = 900.0f;
    rumble.to = 120.0f;
    // This noise and the brush in DirtWipe are the ones that ask for a low-pass filter; the other
    // noises in this file leave the field at its default.
    rumble.lowPass = true;
    rumble.q = 0.9f;
    // Rumble and crack draw their seeds from separate ranges (41 and 42, 51 and 52), so the two
    // layers do not run on the same noise.
    rumble.seed = 40u + variant;
    Play(b, 0.0, rumble);
    Noise crack;
    crack.gate = 0.0f;
    crack.gain = 0.4f;
    crack.envelope = {0.001f, 0.04f, 0.0f, 0.06f};
    crack.from = 3500.0f;
    crack.to = 1500.0f;
    crack.seed = 50u + variant;
    Play(b, 0.0, crack);
    AddRoom(b, {0.25f, 0.78f, 0.55f});
    return Finish(b, 0.85f, false);
}

// A whoosh that rises and passes from left to right, with a whistle under it.
PcmClip RocketFly() {
    Buffer b(1.0);
    // The movement comes from two copies of the same sweep: the left one starts at 0 and the right
    // one 0.06 later. Their seeds differ so that they do not merge into one sound in the middle.
    for (int side = 0; side < 2; ++side) {
        Noise air;
        air.gate = 0.3f;
        air.gain = 0.6f;
        air.pan = side == 0 ? -0.6f : 0.6f;
        air.envelope = {0.12f, 0.2f, 0.7f, 0.18f};
        air.from = 500.0f;
        air.to = 4200.0f;
        air.q = 2.5f;
        air.seed = 60u + side;
        Play(b, side * 0.06, air);
    }
    Tone whistle;
    whistle.frequency = NoteFrequency(79.0f);
    // The whistle climbs 12 semitones, exactly an octave, and its low gain keeps it beneath the
    // air.
    whistle.glideTo = NoteFrequency(91.0f);
    whistle.glideTime = 0.45f;
    whistle.gate = 0.3f;
    whistle.gain = 0.08f;
    whistle.envelope = {0.1f, 0.3f, 0.6f, 0.15f};
    Play(b, 0.02, whistle);
    AddRoom(b, {0.2f, 0.7f, 0.5f});
    return Finish(b, 0.6f, false);
}

// An electric zap: a strongly modulated tone falling fast, echoed.
PcmClip NodeStrike() {
    Buffer b(1.0);
    Tone zap;
    zap.frequency = NoteFrequency(88.0f);
    // From 88 down to 64 is 24 semitones, two octaves.
    zap.glideTo = NoteFrequency(64.0f);
    zap.glideTime = 0.25f;
    zap.gate = 0.05f;
    zap.gain = 0.35f;
    zap.envelope = {0.002f, 0.18f, 0.0f, 0.12f};
    // A ratio that is not a whole number puts the modulation's sidebands off the harmonic series,
    // which gives the harsh, electric colour. A whole number such as 1 or 2 would sound like a
    // pitched note.
    zap.fmRatio = 1.41f;
    zap.fmIndex = 5.0f;
    zap.fmDecay = 8.0f;
    Play(b, 0.0, zap);
    Play(b, 0.0, Bell(91.0f, 0.2f, 0.3f, 0.3f));
    AddEcho(b, {0.11f, 0.35f, 0.35f});
    AddRoom(b, {0.15f, 0.7f, 0.5f});
    return Finish(b, 0.6f, false);
}

// A fuse that hisses out, then a relieved little "ding" a fifth up.
PcmClip DynamiteDefuse() {
    Buffer b(1.3);
    Noise hiss;
    hiss.gate = 0.2f;
    hiss.gain = 0.35f;
    hiss.envelope = {0.01f, 0.2f, 0.5f, 0.2f};
    hiss.from = 7000.0f;
    hiss.to = 2500.0f;
    hiss.q = 1.5f;
    hiss.seed = 70u;
    Play(b, 0.0, hiss);
    // The bells start at 0.32, after the hiss's gate of 0.2, so they come as its answer. Notes 81
    // and 88 are the fifth.
    Play(b, 0.32, Bell(81.0f, 0.4f, -0.2f, 0.35f));
    Play(b, 0.44, Bell(88.0f, 0.35f, 0.2f, 0.45f));
    AddRoom(b, {0.25f, 0.75f, 0.5f});
    return Finish(b, 0.55f, false);
}

// A clock's tick: a high wood block.
PcmClip TickTock() {
    Buffer b(0.35);
    Knock(b, 0.0, 79.0f, 0.5f, 0.0f, 80u);
    AddRoom(b, {0.1f, 0.5f, 0.6f});
    return Finish(b, 0.4f, false);
}

// The combo chimes: an arpeggio up the major pentatonic of C, one note more for each step, the
// highest with a chord under it.
PcmClip Combo(int step) {
    static constexpr float kPentatonic[] = {72.0f, 74.0f, 76.0f, 79.0f, 81.0f, 84.0f, 86.0f, 88.0f, 91.0f, 93.0f};
    // Step 1 plays two notes and step 6 plays seven, which is also the cap, so a higher step would
    // add no notes.
    const int notes = std::min(step + 1, 7);
    const double spacing = 0.075;
    Buffer b(1.8 + notes * spacing);
    for (int i = 0; i < notes; ++i) {
        // The run starts one scale note higher at each step: step 1 plays 72 and 74, step 3 starts
        // at 76. The index is held at 9, the last entry, so step 6 walks 5, 6, 7, 8, 9 and then
        // repeats 9 twice, ending on 93 three times. Steps count from 1; step 0 would read index
        // -1.
        const float note = kPentatonic[std::min<int>(i + step - 1, 9)];
        // The notes spread evenly from -0.4 to 0.4. The max keeps the divisor from being zero if
        // there were a single note.
        const float pan = -0.4f + 0.8f * static_cast<float>(i) / std::max(1, notes - 1);
        Play(b, i * spacing, Bell(note, 0.3f, pan, 0.35f + 0.05f * i));
    }
    // Steps 4 and up get the chord. Its notes are listed an octave below where they sound, 72, 76
    // and 79 after the 12 is added. It enters halfway through the run: at step 4, five notes times
    // 0.075 times 0.5 is 0.1875.
    if (step >= 4) {
        for (float note : {60.0f, 64.0f, 67.0f}) {
            Tone pad;
            pad.frequency = NoteFrequency(note + 12.0f);
            pad.gate = 0.25f;
            pad.gain = 0.08f;
            pad.envelope = {0.05f, 0.4f, 0.5f, 0.6f};
            pad.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}};
            pad.detuneCents = 8.0f;
            Play(b, notes * spacing * 0.5, pad);
        }
    }
    AddEcho(b, {0.15f, 0.25f, 0.2f});
    AddRoom(b, {0.3f, 0.8f, 0.45f});
    // The level passed to Finish grows with the step, from 0.54 at step 1 to 0.74 at step 6, so
    // longer combos stand out.
    return Finish(b, 0.5f + 0.04f * step, false);
}

// A soft swish up, as a chip lifts to swap.
PcmClip SwapBegin() {
    Buffer b(0.4);
    Noise air;
    air.gate = 0.05f;
    air.gain = 0.5f;
    air.envelope = {0.03f, 0.06f, 0.3f, 0.08f};
    air.from = 700.0f;
    air.to = 2600.0f;
    air.q = 2.0f;
    air.seed = 90u;
    Play(b, 0.0, air);
    Tone lift;
    lift.frequency = NoteFrequency(67.0f);
    lift.glideTo = NoteFrequency(74.0f);
    lift.glideTime = 0.1f;
    lift.gate = 0.03f;
    lift.gain = 0.1f;
    lift.envelope = {0.01f, 0.08f, 0.0f, 0.06f};
    Play(b, 0.0, lift);
    AddRoom(b, {0.1f, 0.6f, 0.5f});
    return Finish(b, 0.3f, false);
}

// Two soft low knocks falling a third: "no".
PcmClip SwapFailed() {
    Buffer b(0.6);
    Knock(b, 0.0, 64.0f, 0.5f, -0.15f, 100u);
    Knock(b, 0.11, 60.0f, 0.5f, 0.15f, 101u);
    AddRoom(b, {0.12f, 0.6f, 0.5f});
    return Finish(b, 0.38f, false);
}

// A warm chord of C major under a rising arpeggio and a final bell.
PcmClip YouWin() {
    Buffer b(3.4);
    const float arpeggio[] = {72.0f, 76.0f, 79.0f, 84.0f};
    // Starts are 0.12 apart, so the fourth bell falls at 0.36 and the chord and final bell at 0.48
    // land on the next beat. A change of the spacing has to move those two as well.
    for (int i = 0; i < 4; ++i) Play(b, i * 0.12, Bell(arpeggio[i], 0.32f, -0.3f + 0.2f * i, 0.5f));
    for (float note : {48.0f, 60.0f, 64.0f, 67.0f, 72.0f}) {
        Tone pad;
        pad.frequency = NoteFrequency(note);
        pad.gate = 1.0f;
        // Only the bass note, 48, is below 50, and it gets twice the gain of the upper notes to
        // carry the chord.
        pad.gain = note < 50.0f ? 0.18f : 0.09f;
        pad.envelope = {0.08f, 0.6f, 0.6f, 1.0f};
        pad.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.15f}, {4.0f, 0.06f}};
        pad.brightnessDecay = 0.8f;
        pad.detuneCents = 7.0f;
        Play(b, 0.48, pad);
    }
    Play(b, 0.48, Bell(88.0f, 0.28f, 0.2f, 1.2f));
    AddEcho(b, {0.24f, 0.3f, 0.18f});
    AddRoom(b, {0.35f, 0.84f, 0.45f});
    return Finish(b, 0.7f, false);
}

// A gentle fall through C minor, slow and soft.
PcmClip YouLose() {
    Buffer b(3.0);
    const float fall[] = {67.0f, 63.0f, 60.0f};
    // The notes G, E flat and C start 0.3 apart, so the last one begins at 0.6, the same moment as
    // the pads below, which hold the chord under it.
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.frequency = NoteFrequency(fall[i]);
        t.gate = 0.22f;
        t.gain = 0.25f;
        t.pan = -0.2f + 0.2f * i;
        t.envelope = {0.03f, 0.3f, 0.4f, 0.4f};
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.25f}, {3.0f, 0.08f}};
        t.vibratoDepth = 0.06f;
        t.vibratoRate = 5.0f;
        Play(b, i * 0.3, t);
    }
    for (float note : {48.0f, 55.0f, 63.0f}) {
        Tone pad;
        pad.frequency = NoteFrequency(note);
        pad.gate = 0.8f;
        pad.gain = 0.08f;
        pad.envelope = {0.2f, 0.5f, 0.6f, 0.9f};
        pad.partials = {{1.0f, 1.0f}, {2.0f, 0.2f}};
        pad.detuneCents = 6.0f;
        Play(b, 0.6, pad);
    }
    AddRoom(b, {0.3f, 0.82f, 0.55f});
    return Finish(b, 0.55f, false);
}

// Two bright bells, a fourth up, and a sparkle.
PcmClip TargetIsReached() {
    Buffer b(1.8);
    Play(b, 0.0, Bell(79.0f, 0.35f, -0.2f, 0.45f));
    Play(b, 0.1, Bell(84.0f, 0.35f, 0.2f, 0.7f));
    // The sparkle is an octave above the second bell, and much quieter so that it does not sound
    // like a third note of the tune.
    Play(b, 0.2, Bell(96.0f, 0.1f, 0.0f, 0.4f));
    AddEcho(b, {0.18f, 0.3f, 0.2f});
    AddRoom(b, {0.3f, 0.8f, 0.45f});
    return Finish(b, 0.6f, false);
}

// A small soft click.
PcmClip UIButton() {
    Buffer b(0.2);
    Tone t;
    t.frequency = NoteFrequency(84.0f);
    t.gate = 0.0f;
    t.gain = 0.4f;
    t.envelope = {0.001f, 0.035f, 0.0f, 0.035f};
    // The second partial, at 2.76 times the pitch, is no harmonic, which makes the click sound
    // struck rather than sung.
    t.partials = {{1.0f, 1.0f}, {2.76f, 0.2f}};
    t.brightnessDecay = 60.0f;
    Play(b, 0.0, t);
    AddRoom(b, {0.06f, 0.5f, 0.6f});
    return Finish(b, 0.3f, false);
}

// A coin: two bright notes, B5 then E6.
PcmClip Buy() {
    Buffer b(1.0);
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.frequency = NoteFrequency(i == 0 ? 83.0f : 88.0f);
        // The first note is cut short and the second held, which gives the coin its "da-ding".
        t.gate = i == 0 ? 0.06f : 0.25f;
        t.gain = 0.22f;
        t.envelope = {0.002f, 0.15f, 0.5f, 0.25f};
        // Only odd multiples are used, with gains that fall roughly as one over the multiple. That
        // is close to the spectrum of a square wave, the sound of old game consoles.
        t.partials = {{1.0f, 1.0f}, {3.0f, 0.3f}, {5.0f, 0.12f}, {7.0f, 0.05f}};
        t.brightnessDecay = 4.0f;
        Play(b, i * 0.08, t);
    }
    AddRoom(b, {0.2f, 0.7f, 0.5f});
    return Finish(b, 0.5f, false);
}

// A sparkling run down and up an octave of G major.
PcmClip RewardedAd() {
    Buffer b(2.0);
    const float notes[] = {91.0f, 86.0f, 83.0f, 79.0f, 83.0f, 86.0f, 91.0f};
    // Dividing by 6.0f keeps the fraction, so the pan moves evenly from -0.5 on the first note to
    // 0.5 on the seventh. An integer division would leave it at -0.5 until the last note.
    for (int i = 0; i < 7; ++i) Play(b, i * 0.06, Bell(notes[i], 0.22f, -0.5f + i / 6.0f, 0.3f));
    AddEcho(b, {0.16f, 0.3f, 0.22f});
    AddRoom(b, {0.3f, 0.8f, 0.45f});
    return Finish(b, 0.55f, false);
}

// Leaves crunching: a handful of short filtered grains.
PcmClip WeedCrush() {
    Buffer b(0.6);
    for (int i = 0; i < 6; ++i) {
        Noise grain;
        grain.gate = 0.0f;
        // The grains fade from 0.4 to 0.2 over the six, so the crunch trails off.
        grain.gain = 0.4f - 0.04f * i;
        grain.pan = (i % 2 ? 0.3f : -0.3f);
        grain.envelope = {0.001f, 0.03f, 0.0f, 0.04f};
        grain.from = 2500.0f + 400.0f * (i % 3);
        grain.to = 1200.0f;
        grain.q = 1.8f;
        grain.seed = 110u + i;
        // The extra 0.004 on odd grains makes the gaps alternate between 0.032 and 0.024, which
        // breaks up a mechanical rhythm.
        Play(b, i * 0.028 + 0.004 * (i % 2), grain);
    }
    AddRoom(b, {0.12f, 0.6f, 0.5f});
    return Finish(b, 0.45f, false);
}

// Short filtered grains, the crunch of the breaking blockers; `low` to `high` is where they sit.
void Grains(Buffer& b, double at, int count, float gain, float low, float high, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        Noise grain;
        grain.gate = 0.0f;
        // Each grain loses 8% of `gain`, so the seventh of StoneCrush has 52% left. Keep `count`
        // at 13 or less: the factor is 0.04 for the thirteenth grain and would be negative for the
        // next.
        grain.gain = gain * (1.0f - 0.08f * i);
        grain.pan = (i % 2 ? 0.3f : -0.3f);
        grain.envelope = {0.001f, 0.025f, 0.0f, 0.035f};
        // The start steps through three heights and never reaches `low`, so with `high` above
        // `low` each grain sweeps downwards. For 500 to 1800 the starts are 1800, about 1367 and
        // about 933, then 1800 again.
        grain.from = high - (high - low) * static_cast<float>(i % 3) / 3.0f;
        grain.to = low;
        grain.q = 1.6f;
        // The grains use the seeds from `seed` to `seed + count - 1`. A caller that adds other
        // noise should keep clear of that range, as StoneCrush does with 130 for its knock and 131
        // to 137 for the grains.
        grain.seed = seed + static_cast<std::uint32_t>(i);
        Play(b, at + i * 0.026 + 0.004 * (i % 2), grain);
    }
}

// A stone breaking: a low knock and a gritty spill.
PcmClip StoneCrush() {
    Buffer b(0.7);
    Knock(b, 0.0, 40.0f, 0.6f, 0.0f, 130u);
    Grains(b, 0.01, 7, 0.35f, 500.0f, 1800.0f, 131u);
    AddRoom(b, {0.15f, 0.65f, 0.5f});
    return Finish(b, 0.5f, false);
}

// Ice splitting: a bright crack and a cold ring high above it.
PcmClip IceCrack() {
    Buffer b(0.9);
    Noise crack;
    crack.gate = 0.0f;
    crack.gain = 0.5f;
    crack.envelope = {0.001f, 0.03f, 0.0f, 0.05f};
    crack.from = 8000.0f;
    crack.to = 3000.0f;
    crack.q = 1.4f;
    crack.seed = 140u;
    Play(b, 0.0, crack);
    // Both rings start just after the crack and on opposite sides, so its onset stays sharp. They
    // are 5 semitones apart, a fourth.
    Play(b, 0.005, Bell(98.0f, 0.16f, 0.25f, 0.3f));
    Play(b, 0.02, Bell(103.0f, 0.08f, -0.25f, 0.2f));
    AddRoom(b, {0.2f, 0.75f, 0.45f});
    return Finish(b, 0.45f, false);
}

// Glass: one crack rings a tense interval; the last layer shatters into falling bells.
PcmClip GlassCrack() {
    Buffer b(0.8);
    Play(b, 0.0, Bell(93.0f, 0.25f, -0.1f, 0.3f));
    // Notes 93 and 99 are 6 semitones apart, a tritone, which sounds unresolved and suits glass
    // that has not given way yet.
    Play(b, 0.0, Bell(99.0f, 0.12f, 0.15f, 0.25f));
    Grains(b, 0.0, 2, 0.25f, 4000.0f, 9000.0f, 150u);
    AddRoom(b, {0.2f, 0.75f, 0.45f});
    return Finish(b, 0.45f, false);
}

// The notes leap about instead of following a scale, and their pan goes from left to right, so
// they sound like scattered shards. Six grains instead of GlassCrack's two make it the heavier of
// the pair.
PcmClip GlassBreak() {
    Buffer b(1.2);
    const float notes[] = {100.0f, 96.0f, 103.0f, 93.0f, 98.0f};
    for (int i = 0; i < 5; ++i) Play(b, i * 0.03, Bell(notes[i], 0.16f, -0.4f + 0.2f * i, 0.25f));
    Grains(b, 0.0, 6, 0.3f, 3500.0f, 9000.0f, 160u);
    AddRoom(b, {0.25f, 0.78f, 0.45f});
    return Finish(b, 0.5f, false);
}

// A soft brush across the cell.
PcmClip DirtWipe() {
    Buffer b(0.5);
    Noise brush;
    brush.gate = 0.08f;
    brush.gain = 0.45f;
    brush.envelope = {0.03f, 0.08f, 0.4f, 0.1f};
    brush.from = 1800.0f;
    brush.to = 600.0f;
    brush.lowPass = true;
    brush.q = 0.9f;
    brush.seed = 170u;
    Play(b, 0.0, brush);
    AddRoom(b, {0.1f, 0.6f, 0.5f});
    return Finish(b, 0.35f, false);
}

// The lock: a metal click per layer, a tick for a counted hit, and a latch and bell when it opens.
PcmClip LockClick() {
    Buffer b(0.4);
    Knock(b, 0.0, 76.0f, 0.5f, 0.1f, 180u);
    Play(b, 0.004, Bell(91.0f, 0.08f, 0.0f, 0.08f));
    AddRoom(b, {0.08f, 0.55f, 0.55f});
    return Finish(b, 0.38f, false);
}

// The knock settles on 84, above the 76 of LockClick, and has no bell, so a counted hit sounds
// lighter than a lost layer.
PcmClip LockTick() {
    Buffer b(0.25);
    Knock(b, 0.0, 84.0f, 0.4f, 0.0f, 185u);
    AddRoom(b, {0.06f, 0.5f, 0.6f});
    return Finish(b, 0.3f, false);
}

// The two knocks rise a fifth, from 72 to 79, and the bell at 84 completes the octave above the
// first, so the opening sounds resolved.
PcmClip LockOpen() {
    Buffer b(1.0);
    Knock(b, 0.0, 72.0f, 0.5f, -0.1f, 190u);
    Knock(b, 0.08, 79.0f, 0.45f, 0.1f, 191u);
    Play(b, 0.14, Bell(84.0f, 0.25f, 0.0f, 0.4f));
    AddRoom(b, {0.2f, 0.7f, 0.5f});
    return Finish(b, 0.45f, false);
}

// A crunchy bite: a muffled knock and a short crunch.
PcmClip SandwichBite() {
    Buffer b(0.5);
    Knock(b, 0.0, 48.0f, 0.45f, 0.0f, 200u);
    // The grains wait 0.02 so that the knock is heard first, and start their seeds at 201, just
    // past the knock's 200.
    Grains(b, 0.02, 4, 0.3f, 900.0f, 2600.0f, 201u);
    AddRoom(b, {0.1f, 0.6f, 0.5f});
    return Finish(b, 0.4f, false);
}

// Lava: a hiss over two slow bubbles.
PcmClip LavaHiss() {
    Buffer b(1.0);
    Noise hiss;
    hiss.gate = 0.25f;
    hiss.gain = 0.3f;
    hiss.envelope = {0.04f, 0.2f, 0.5f, 0.25f};
    hiss.from = 5000.0f;
    hiss.to = 2000.0f;
    hiss.q = 1.2f;
    hiss.seed = 210u;
    Play(b, 0.0, hiss);
    for (int i = 0; i < 2; ++i) {
        Tone bubble;
        // Each bubble rises 7 semitones, the first from 43 to 50 and the second from 46 to 53,
        // starting at 0.15 and 0.35 while the hiss goes on.
        bubble.frequency = NoteFrequency(43.0f + 3.0f * i);
        bubble.glideTo = NoteFrequency(50.0f + 3.0f * i);
        bubble.glideTime = 0.08f;
        bubble.gate = 0.0f;
        bubble.gain = 0.3f;
        bubble.envelope = {0.005f, 0.1f, 0.0f, 0.1f};
        Play(b, 0.15 + 0.2 * i, bubble);
    }
    AddRoom(b, {0.2f, 0.7f, 0.5f});
    return Finish(b, 0.4f, false);
}

// Water: a rising "bloop" for a drop, a splash of noise falling in pitch for the river.
PcmClip WaterDrop() {
    Buffer b(0.5);
    Tone drop;
    drop.frequency = NoteFrequency(72.0f);
    drop.glideTo = NoteFrequency(86.0f);
    drop.glideTime = 0.06f;
    drop.gate = 0.0f;
    drop.gain = 0.35f;
    drop.envelope = {0.003f, 0.09f, 0.0f, 0.08f};
    Play(b, 0.0, drop);
    AddRoom(b, {0.15f, 0.7f, 0.5f});
    return Finish(b, 0.35f, false);
}

// Here the tone glides down, from 67 to 60, where that of WaterDrop glides up, so the splash
// sounds heavier than a drop.
PcmClip RiverSplash() {
    Buffer b(0.8);
    Noise splash;
    splash.gate = 0.05f;
    splash.gain = 0.5f;
    splash.envelope = {0.005f, 0.15f, 0.2f, 0.2f};
    splash.from = 4000.0f;
    splash.to = 900.0f;
    splash.q = 1.0f;
    splash.seed = 220u;
    Play(b, 0.0, splash);
    Tone bloop;
    bloop.frequency = NoteFrequency(67.0f);
    bloop.glideTo = NoteFrequency(60.0f);
    bloop.glideTime = 0.1f;
    bloop.gate = 0.0f;
    bloop.gain = 0.18f;
    bloop.envelope = {0.004f, 0.1f, 0.0f, 0.1f};
    Play(b, 0.04, bloop);
    AddRoom(b, {0.2f, 0.72f, 0.5f});
    return Finish(b, 0.4f, false);
}

// A shell struck: a hollow knock with a soft ring.
PcmClip ShellHit() {
    Buffer b(0.6);
    Knock(b, 0.0, 57.0f, 0.5f, 0.0f, 230u);
    // The ring is two octaves above the 57 on which the knock settles, so the two sound like one
    // hollow body.
    Play(b, 0.006, Bell(81.0f, 0.12f, 0.1f, 0.2f));
    AddRoom(b, {0.15f, 0.65f, 0.5f});
    return Finish(b, 0.42f, false);
}

// Something saved: a happy third and fifth; the freed bear gets a whole arpeggio.
PcmClip IngredientCollected() {
    Buffer b(1.2);
    Play(b, 0.0, Bell(79.0f, 0.3f, -0.2f, 0.35f));
    Play(b, 0.09, Bell(83.0f, 0.3f, 0.0f, 0.35f));
    Play(b, 0.18, Bell(86.0f, 0.3f, 0.2f, 0.5f));
    AddEcho(b, {0.15f, 0.25f, 0.2f});
    AddRoom(b, {0.25f, 0.78f, 0.45f});
    return Finish(b, 0.5f, false);
}

// A D major arpeggio, 74, 78, 81, 86 and 90, with starts 0.08 apart. It has five notes to
// IngredientCollected's three, which marks the bigger event.
PcmClip BearFreed() {
    Buffer b(1.6);
    const float notes[] = {74.0f, 78.0f, 81.0f, 86.0f, 90.0f};
    for (int i = 0; i < 5; ++i) Play(b, i * 0.08, Bell(notes[i], 0.26f, -0.4f + 0.2f * i, 0.45f));
    AddEcho(b, {0.18f, 0.28f, 0.2f});
    AddRoom(b, {0.3f, 0.8f, 0.45f});
    return Finish(b, 0.55f, false);
}

// One row of the table. `make` is a std::function so that it can hold either a plain recipe
// function or a lambda that remembers its variant.
struct Recipe {
    std::string name;
    std::function<PcmClip()> make;
};

// Builds the table once, on the first call, and returns the same one after that; the language
// makes this initialisation safe across threads. The order of rows is the order in the name lists.
// Names must be unique, because the lookups stop at the first match.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> r;
        // The lambda captures `v` by value because it runs long after the loop has ended. Variants
        // give the names a dot and a number, "ChipLanding.1", whereas the combo steps below have
        // no dot, "Combo1".
        for (int v = 1; v <= 3; ++v) r.push_back({"ChipLanding." + std::to_string(v), [v] { return ChipLanding(v); }});
        for (int v = 1; v <= 3; ++v) r.push_back({"ChipCrush." + std::to_string(v), [v] { return ChipCrush(v); }});
        r.push_back({"ChipHint", ChipHint});
        for (int v = 1; v <= 2; ++v) r.push_back({"BombBlast." + std::to_string(v), [v] { return BombBlast(v); }});
        r.push_back({"RocketFly", RocketFly});
        r.push_back({"NodeStrike", NodeStrike});
        r.push_back({"DynamiteDefuse", DynamiteDefuse});
        r.push_back({"TickTock", TickTock});
        for (int s = 1; s <= 6; ++s) r.push_back({"Combo" + std::to_string(s), [s] { return Combo(s); }});
        r.push_back({"SwapBegin", SwapBegin});
        r.push_back({"SwapFailed", SwapFailed});
        r.push_back({"YouWin", YouWin});
        r.push_back({"YouLose", YouLose});
        r.push_back({"TargetIsReached", TargetIsReached});
        r.push_back({"UIButton", UIButton});
        r.push_back({"Buy", Buy});
        r.push_back({"RewardedAd", RewardedAd});
        r.push_back({"WeedCrush", WeedCrush});
        r.push_back({"StoneCrush", StoneCrush});
        r.push_back({"IceCrack", IceCrack});
        r.push_back({"GlassCrack", GlassCrack});
        r.push_back({"GlassBreak", GlassBreak});
        r.push_back({"DirtWipe", DirtWipe});
        r.push_back({"LockClick", LockClick});
        r.push_back({"LockTick", LockTick});
        r.push_back({"LockOpen", LockOpen});
        r.push_back({"SandwichBite", SandwichBite});
        r.push_back({"LavaHiss", LavaHiss});
        r.push_back({"WaterDrop", WaterDrop});
        r.push_back({"RiverSplash", RiverSplash});
        r.push_back({"ShellHit", ShellHit});
        r.push_back({"IngredientCollected", IngredientCollected});
        r.push_back({"BearFreed", BearFreed});
        // The music rows put these tracks in the name list and let SynthesiseSound make them in
        // one go. StartSound handles the two names before it looks at the table.
        r.push_back({"Music.Field", FieldMusic});
        r.push_back({"Music.Map", MapMusic});
        return r;
    }();
    return recipes;
}

// Copies the names of one kind in table order, so a new row shows up in the right list without
// further work, as long as a music name starts with "Music.".
std::vector<std::string> NamesWhere(bool music) {
    std::vector<std::string> names;
    for (const Recipe& r : Recipes())
        if (IsMusicClip(r.name) == music) names.push_back(r.name);
    return names;
}

}  // namespace

// The list is built once and kept for the rest of the program, so callers may hold on to the
// reference.
const std::vector<std::string>& EffectClipNames() {
    static const std::vector<std::string> names = NamesWhere(false);
    return names;
}

const std::vector<std::string>& MusicClipNames() {
    static const std::vector<std::string> names = NamesWhere(true);
    return names;
}

// The test is case-sensitive and includes the dot. A name shorter than six characters is safe to
// pass: substr just returns what is there, so "Music" compares unequal and gives false.
bool IsMusicClip(std::string_view name) { return name.substr(0, 6) == "Music."; }

// Music gets its own job, while an effect's whole recipe is wrapped as a single step. A new music
// track needs a line here too, or the loop will wrap it as one step like an effect. An unknown
// name gives a null pointer, which the caller must check.
std::unique_ptr<ClipJob> StartSound(std::string_view name) {
    if (name == "Music.Field") return FieldMusicJob();
    if (name == "Music.Map") return MapMusicJob();
    for (const Recipe& r : Recipes())
        if (r.name == name) return OneStepJob([make = r.make]() -> std::optional<PcmClip> { return make(); });
    return nullptr;
}

// Runs the recipe to its end before it returns, for music as well, and does so afresh on each
// call, since nothing is cached here. An unknown name gives nullopt.
std::optional<PcmClip> SynthesiseSound(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (r.name == name) return r.make();
    return std::nullopt;
}

}  // namespace cascade::art
