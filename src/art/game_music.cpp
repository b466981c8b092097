/*
 * Composes two looping tunes from note tables and synthesises them in small steps. A public job
 * function fills a Song with tempo, chords, melody and switches, and Render turns it into a list
 * of tasks over shared buffers. Pads, bass, arpeggio and drums write to the main buffer, while the
 * melody goes to a separate lead buffer so that the echo touches it alone. The lead is then mixed
 * in, the room effect runs in slices over the sum, and a last step produces the clip. The tasks
 * depend on being run in list order.
 */
#include "art/game_music.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "art/sound_synth.h"

namespace cascade::art {
namespace {

using namespace synth;

// Pitches are MIDI note numbers, so 12 is an octave. In a song's melody, beat counts from the
// start of the loop, but the patterns inside Bass count it from the start of their bar.
struct Note {
    float midi;
    float beat;    // from the start of the loop
    float beats;   // length
};

// One bar's harmony: the pad's voicing (low to high) and the bass note.
struct Chord {
    // Needs two or more notes: Pads spreads them across the stereo field by dividing by the count
    // less one.
    std::vector<float> voicing;
    float bass;
};

// The number of bars sets the loop's length. Melody notes that start beyond the last bar are not
// played, since Melody is called bar by bar.
struct Song {
    float tempo;  // beats a minute
    std::vector<Chord> bars;  // four beats each
    std::vector<Note> melody;
    float padAttack;
    float melodyGain;
    // Reaches further than the drum part: it also selects the bass pattern, the arpeggio's timbre
    // and the room settings.
    bool drums;
    bool musicBox;  // the map's melody is a music box, the field's a soft electric piano
};

// Seconds per beat, about 0.68 at tempo 88. The tempo must not be zero.
float Beat(const Song& s) { return 60.0f / s.tempo; }

void Pads(Buffer& b, const Song& s, std::size_t bar) {
    const float beat = Beat(s);
    {
        const Chord& chord = s.bars[bar];
        for (std::size_t v = 0; v < chord.voicing.size(); ++v) {
            Tone pad;
            pad.frequency = NoteFrequency(chord.voicing[v]);
            // Let go half an attack before the bar ends, so the old chord fades while the next one
            // swells. In the field song that is 2.73 - 0.175, about 2.55 seconds.
            pad.gate = beat * 4.0f - s.padAttack * 0.5f;
            pad.gain = 0.055f;
            // Low voices left, high voices right: four notes land at -0.5, -0.17, 0.17 and 0.5.
            pad.pan = -0.5f + static_cast<float>(v) / static_cast<float>(chord.voicing.size() - 1);
            pad.envelope = {s.padAttack, 1.2f, 0.75f, 0.9f};
            pad.partials = {{1.0f, 1.0f}, {2.0f, 0.4f}, {3.0f, 0.18f}, {4.0f, 0.08f}, {5.0f, 0.04f}};
            pad.detuneCents = 9.0f;
            pad.vibratoDepth = 0.03f;
            // A slightly different rate for each voice keeps the chord from wavering in step.
            pad.vibratoRate = 4.2f + 0.3f * v;
            Play(b, bar * 4 * beat, pad);
        }
    }
}

void Bass(Buffer& b, const Song& s, std::size_t bar) {
    const float beat = Beat(s);
    {
        // Seven semitones up is the fifth: over F (41) the lead-in note is C (48). It starts at
        // beat 3.5 and lasts 0.45, ending just before the next bar.
        const float root = s.bars[bar].bass;
        // Root on one and three; the fifth leads on the last half beat.
        const std::vector<Note> pattern = s.drums
            ? std::vector<Note>{{root, 0.0f, 1.5f}, {root, 2.0f, 1.0f}, {root + 7.0f, 3.5f, 0.45f}}
            : std::vector<Note>{{root, 0.0f, 3.6f}};
        for (const Note& n : pattern) {
            Tone t;
            t.frequency = NoteFrequency(n.midi);
            t.gate = n.beats * beat;
            t.gain = 0.32f;
            t.envelope = {0.012f, 0.5f, 0.45f, 0.18f};
            t.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.08f}};
            t.brightnessDecay = 2.0f;
            Play(b, (bar * 4 + n.beat) * beat, t);
        }
    }
}

// Eighth notes through the chord, an octave above the pad, soft as a marimba (field) or a harp (map).
void Arpeggio(Buffer& b, const Song& s, std::size_t bar) {
    const float beat = Beat(s);
    // Indices into the voicing, one per eighth note: up, back down and up again. F's chord gives
    // 65, 69, 72, 77, 72, 69, 72, 77 once the octave is added.
    static constexpr int kOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    {
        const std::vector<float>& v = s.bars[bar].voicing;
        for (int step = 0; step < 8; ++step) {
            Tone t;
            // The modulo keeps the index valid for voicings of fewer than four notes.
            t.frequency = NoteFrequency(v[kOrder[step] % v.size()] + 12.0f);
            t.gate = 0.0f;
            t.gain = step % 2 == 0 ? 0.06f : 0.045f;
            t.pan = step % 2 == 0 ? -0.35f : 0.35f;
            if (s.drums) {
                t.envelope = {0.003f, 0.32f, 0.0f, 0.3f};
                t.partials = {{1.0f, 1.0f}, {3.93f, 0.3f}, {9.2f, 0.05f}};
                t.brightnessDecay = 5.0f;
            } else {
                t.envelope = {0.004f, 0.8f, 0.0f, 0.8f};
                t.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.12f}, {4.0f, 0.05f}};
                t.brightnessDecay = 3.0f;
            }
            Play(b, (bar * 4 + step * 0.5f) * beat, t);
        }
    }
}

void Melody(Buffer& b, const Song& s, std::size_t bar) {
    const float beat = Beat(s);
    for (const Note& n : s.melody) {
        // A note belongs to the bar it starts in, so it sounds once even when held over the bar
        // line. Bar 1 takes beats from 4 up to, but not including, 8.
        if (n.beat < bar * 4.0f || n.beat >= bar * 4.0f + 4.0f) continue;
        Tone t;
        t.frequency = NoteFrequency(n.midi);
        // Held for nine tenths of its written length, which leaves a small gap before the next
        // note.
        t.gate = n.beats * beat * 0.9f;
        t.gain = s.melodyGain;
        t.pan = 0.1f;
        if (s.musicBox) {
            t.envelope = {0.003f, 0.9f, 0.0f, 0.9f};
            t.partials = {{1.0f, 1.0f}, {3.0f, 0.12f}};
            t.fmRatio = 3.5f;
            t.fmIndex = 1.2f;
            t.fmDecay = 10.0f;
            t.brightnessDecay = 2.0f;
        } else {
            t.envelope = {0.012f, 0.7f, 0.35f, 0.35f};
            t.partials = {{1.0f, 1.0f}, {2.0f, 0.2f}};
            t.fmRatio = 1.0f;
            t.fmIndex = 1.6f;
            t.fmDecay = 3.0f;
            t.vibratoDepth = 0.05f;
            t.vibratoRate = 5.2f;
        }
        // No bar offset is added here, because melody beats already count from the start of the
        // loop.
        Play(b, n.beat * beat, t);
    }
}

// A soft kick on one and three, a brushed snare on two and four, a shaker on the eighths.
void Drums(Buffer& b, const Song& s, std::size_t bar) {
    const float beat = Beat(s);
    // i counts beats from the start of the loop. With four beats to a bar, even values are beats
    // one and three and odd ones two and four.
    for (std::size_t i = bar * 4; i < bar * 4 + 4; ++i) {
        if (i % 2 == 0) {
            Tone kick;
            kick.frequency = 110.0f;
            kick.glideTo = 48.0f;
            kick.glideTime = 0.08f;
            kick.gate = 0.0f;
            kick.gain = 0.38f;
            kick.envelope = {0.002f, 0.22f, 0.0f, 0.16f};
            Play(b, i * beat, kick);
        } else {
            Noise brush;
            brush.gate = 0.0f;
            brush.gain = 0.16f;
            brush.envelope = {0.004f, 0.12f, 0.0f, 0.14f};
            brush.from = 2600.0f;
            brush.to = 1800.0f;
            brush.q = 0.8f;
            // Seeding from the beat number gives the hits different noise, yet the same song
            // renders the same way each time.
            brush.seed = 300u + static_cast<std::uint32_t>(i);
            Play(b, i * beat, brush);
        }
        for (int half = 0; half < 2; ++half) {
            Noise shaker;
            shaker.gate = 0.0f;
            // The off-beat half is the louder one, which gives the shaker its lilt.
            shaker.gain = half == 1 ? 0.07f : 0.04f;
            shaker.pan = 0.3f;
            shaker.envelope = {0.006f, 0.035f, 0.0f, 0.04f};
            shaker.from = shaker.to = 7500.0f;
            shaker.q = 1.0f;
            shaker.seed = 500u + static_cast<std::uint32_t>(i * 2 + half);
            Play(b, (i + 0.5f * half) * beat, shaker);
        }
    }
}

// The loop as a job of small tasks: each bar of each part, the echo, the room in slices, the end.
std::unique_ptr<ClipJob> Render(Song song) {
    // State shared by the tasks. Each lambda holds a shared pointer to it, so it lives as long as
    // some task or the final step still exists.
    struct Work {
        Song s;
        Buffer b, lead;
        std::unique_ptr<RoomJob> room;
        Work(Song song, double length) : s(std::move(song)), b(length, true), lead(length, true) {}
    };
    // Worked out before the song is moved from: 8 bars at tempo 88 are 32 beats, about 21.8
    // seconds.
    const double length = song.bars.size() * 4.0 * Beat(song);
    auto w = std::make_shared<Work>(std::move(song), length);
    std::vector<std::function<void()>> tasks;
    for (std::size_t bar = 0; bar < w->s.bars.size(); ++bar) {
        tasks.push_back([w, bar] { Pads(w->b, w->s, bar); });
        tasks.push_back([w, bar] {
            Bass(w->b, w->s, bar);
            Arpeggio(w->b, w->s, bar);
            Melody(w->lead, w->s, bar);
            if (w->s.drums) Drums(w->b, w->s, bar);
        });
    }
    // Queued after the bars because the echo needs the finished lead. Its first value is three
    // quarters of a beat, about 0.51 seconds in the field song.
    tasks.push_back([w] { AddEcho(w->lead, {Beat(w->s) * 0.75f, 0.3f, 0.22f}); });
    tasks.push_back([w] {
        for (std::size_t i = 0; i < w->b.size(); ++i) {
            w->b.left[i] += w->lead.left[i];
            w->b.right[i] += w->lead.right[i];
        }
        // The lead has been mixed in by now, so its samples are swapped for an empty buffer. The
        // room job is created here, not earlier, because it works on the completed mix.
        w->lead = Buffer(0.0);
        w->room = std::make_unique<RoomJob>(w->b, Room{w->s.drums ? 0.22f : 0.32f, 0.84f, 0.45f});
    });
    // Two passes over the loop, a slice of about an eighth of a second each.
    constexpr std::size_t kSlice = kRate / 8;
    // Rounded up, so a last partial slice still gets a task.
    const std::size_t slices = (w->b.size() * 2 + kSlice - 1) / kSlice;
    for (std::size_t i = 0; i < slices; ++i) tasks.push_back([w] { w->room->Step(kSlice); });
    return std::make_unique<TaskJob>(std::move(tasks), [w]() -> std::optional<PcmClip> {
        // Finishes whatever room work is left, since the clip may be made only once Step reports
        // that it is done.
        while (!w->room->Step(kRate)) {}
        return Finish(w->b, 0.8f, true);
    });
}

}  // namespace

std::unique_ptr<ClipJob> FieldMusicJob() {
    Song s;
    s.tempo = 88.0f;
    // F – Dm – B♭ – C, then F – Am – B♭ – C.
    const Chord F{{53, 57, 60, 65}, 41}, Dm{{50, 57, 62, 65}, 38}, Bb{{53, 58, 62, 65}, 46}, C{{52, 55, 60, 64}, 48},
        Am{{52, 57, 60, 64}, 45};
    s.bars = {F, Dm, Bb, C, F, Am, Bb, C};
    // Written one or two bars to a row. The last note starts at beat 31 and lasts one, ending
    // exactly with the loop's 32 beats.
    s.melody = {
        {69, 0, 1}, {72, 1, 1}, {77, 2, 1.5f}, {76, 3.5f, 0.5f},
        {74, 4, 1.5f}, {72, 5.5f, 0.5f}, {69, 6, 2},
        {70, 8, 1}, {74, 9, 1}, {77, 10, 1}, {79, 11, 1},
        {76, 12, 1.5f}, {74, 13.5f, 0.5f}, {72, 14, 2},
        {81, 16, 1}, {79, 17, 0.5f}, {77, 17.5f, 0.5f}, {72, 18, 1}, {77, 19, 1},
        {76, 20, 1.5f}, {72, 21.5f, 0.5f}, {69, 22, 2},
        {74, 24, 0.5f}, {77, 24.5f, 0.5f}, {81, 25, 1}, {79, 26, 1}, {77, 27, 1},
        {76, 28, 2}, {74, 30, 1}, {72, 31, 1},
    };
    s.padAttack = 0.35f;
    s.melodyGain = 0.16f;
    s.drums = true;
    s.musicBox = false;
    return Render(std::move(s));
}

std::unique_ptr<ClipJob> MapMusicJob() {
    Song s;
    s.tempo = 72.0f;
    // Dmaj7 – Gmaj7 – Bm7 – Asus4, twice, the second time ending on A.
    const Chord D{{50, 57, 61, 66}, 38}, G{{55, 59, 62, 66}, 43}, Bm{{47, 54, 57, 62}, 35}, Asus{{52, 57, 62, 64}, 45},
        A{{52, 57, 61, 64}, 45};
    // The closing A differs from Asus in one voice, 62 falling to 61, over the same bass, so the
    // suspension resolves before the loop restarts.
    s.bars = {D, G, Bm, Asus, D, G, Bm, A};
    s.melody = {
        {78, 0, 1.5f}, {76, 1.5f, 0.5f}, {74, 2, 1}, {69, 3, 1},
        {71, 4, 2}, {74, 6, 1}, {78, 7, 1},
        {76, 8, 1.5f}, {74, 9.5f, 0.5f}, {71, 10, 2},
        {73, 12, 1}, {76, 13, 1}, {81, 14, 2},
        {78, 16, 1}, {81, 17, 1}, {78, 18, 1}, {76, 19, 1},
        {74, 20, 1.5f}, {71, 21.5f, 0.5f}, {74, 22, 2},
        {78, 24, 1}, {76, 25, 1}, {74, 26, 1}, {71, 27, 1},
        {69, 28, 2}, {73, 30, 1}, {76, 31, 1},
    };
    s.padAttack = 0.9f;
    s.melodyGain = 0.2f;
    s.drums = false;
    s.musicBox = true;
    return Render(std::move(s));
}

// These dereference the result directly and so rely on Take returning a clip.
PcmClip FieldMusic() { return *FieldMusicJob()->Take(); }
PcmClip MapMusic() { return *MapMusicJob()->Take(); }

}  // namespace cascade::art
