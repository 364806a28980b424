/*
 * Builds the game's sound effects, laughs and two music loops from code, note by note on a Synth,
 * with no recorded audio. recipes() describes each clip without making any sound; synthesise() or
 * stream() then turns a description into an AudioClip. An effect or laugh has its own function
 * that lays down notes and ends in finish(), while music is a list of parts that are played at
 * shifting start offsets. The public methods look recipes up by name, list them, or make them all
 * in parallel and hand them to a registry. The list runs effects, laughs, music, and effectNames()
 * depends on that order.
 */
#include "art/SoundLibrary.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "art/Noise.h"
#include "art/ParallelJobs.h"
#include "art/Synth.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"

namespace zibbo {

namespace {

using W = Synth::Wave;
using F = Synth::Filter;
using N = Synth::Note;
using E = Synth::Envelope;

// Takes a float so that a pitch may fall between semitones, as the closing slide to 50.5 in
// weddied() does.
float m(float note) { return Synth::midi(note); }

// Effects are mastered to the same peak so that none jumps out.
constexpr float kEffectPeak = 0.7f;
// Music does not pass through finish(); this peak goes into the loop settings of both music
// recipes instead.
constexpr float kMusicPeak = 0.6f;

// The last step of each effect. It has to follow every note, softClip() and echo(), since those
// would change the peak again. As the level is set here, the gains inside an effect mainly balance
// its notes against each other. Sounds meant to sit lower pass their own peak, such as 0.5 for
// zibboLand().
AudioClip finish(Synth& s, std::string name, float peak = kEffectPeak) {
  s.normalize(peak);
  return s.takeClip(std::move(name));
}

// A quick falling sine: the pop of a bubble.
N pop(float start, float hz, float gain, float length = 0.04f) {
  // The sweep runs from 1.6 to 0.8 times hz, which is one octave down: 600 gives 960 falling to
  // 480. Designated initialisers must follow the order in which Synth::Note declares its fields,
  // here and in every note below.
  return {.wave = W::Sine,
          .start = start,
          .length = length,
          .from = hz * 1.6f,
          .to = hz * 0.8f,
          .gain = gain,
          .envelope = {.attack = 0.002f, .decay = length, .sustain = 0, .release = 0.02f}};
}

// The seed is fixed by the caller, and the bursts layered within one effect are given different
// seeds. The default envelope has no sustain, so a burst dies away by itself; callers that need a
// swell or a held hiss pass their own.
N noiseBurst(float start, float length, float gain, F filter, float cutoff, float cutoffTo, std::uint32_t seed,
             E envelope = {.attack = 0.002f, .decay = 0.1f, .sustain = 0, .release = 0.03f}) {
  return {.wave = W::Noise,
          .start = start,
          .length = length,
          .gain = gain,
          .envelope = envelope,
          .filter = filter,
          .cutoffFrom = cutoff,
          .cutoffTo = cutoffTo,
          .resonance = 0.8f,
          .seed = seed};
}

// A bright, soft lead note: triangle with a little square on top.
void chime(Synth& s, float start, float note, float length, float gain, float vibrato = 0) {
  // The decay scales with the note so that short and long chimes keep the same shape. At 0.07 s
  // the attack and decay take 0.005 + 0.042 = 0.047 s, which leaves time at half level before the
  // release.
  const E env{.attack = 0.005f, .decay = length * 0.6f, .sustain = 0.5f, .release = 0.08f};
  s.play({.wave = W::Triangle,
          .start = start,
          .length = length,
          .from = m(note),
          .gain = gain,
          .envelope = env,
          .vibratoHz = 6,
          .vibratoCents = vibrato});
  // Shares pitch, envelope and vibrato with the triangle so that the two are heard as one voice.
  // The low-pass takes the edge off the square's upper harmonics.
  s.play({.wave = W::Square,
          .start = start,
          .length = length,
          .from = m(note),
          .gain = gain * 0.35f,
          .envelope = env,
          .duty = 0.25f,
          .vibratoHz = 6,
          .vibratoCents = vibrato,
          .filter = F::LowPass,
          .cutoffFrom = 3500});
}

void sparkle(Synth& s, float start, std::initializer_list<float> notes, float gap, float gain) {
  float t = start;
  for (float note : notes) {
    s.play({.wave = W::Sine,
            .start = t,
            .length = 0.02f,
            .from = m(note),
            .gain = gain,
            .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0, .release = 0.15f}});
    t += gap;
  }
}

// Two layers with one start: a noise blast whose filter closes from 3500 to 140, and a sine
// dropping from 95 to 32 as the thump. The length argument sets how long they fade, not the clip's
// length; 0.6 gives the noise a 0.6 s decay and the sine 0.24 s with a 0.3 s decay.
void boom(Synth& s, float start, float gain, float length, std::uint32_t seed) {
  s.play(noiseBurst(start, 0.08f, gain, F::LowPass, 3500, 140, seed,
                    {.attack = 0.001f, .decay = length, .sustain = 0, .release = 0.05f}));
  s.play({.wave = W::Sine,
          .start = start,
          .length = length * 0.4f,
          .from = 95,
          .to = 32,
          .gain = gain * 0.9f,
          .envelope = {.attack = 0.001f, .decay = length * 0.5f, .sustain = 0, .release = 0.05f}});
}

// Sparse clicks at scattered moments: crackle, debris.
void crackle(Synth& s, float from, float to, int count, float gain, std::uint32_t seed) {
  // Moment and loudness are looked up by seed and index, the extra argument 1 giving loudness a
  // value apart from the moment. The clicks themselves use seed + i, so 12 clicks from seed 12
  // take seeds 12 to 23. Other noise in the same effect should stay outside that range, as the
  // boom in rockExplode() does with 11.
  for (int i = 0; i < count; ++i) {
    const float t = from + (to - from) * Noise::unit(seed, static_cast<std::uint32_t>(i));
    s.play(noiseBurst(t, 0.006f, gain * (0.5f + 0.5f * Noise::unit(seed, static_cast<std::uint32_t>(i), 1)),
                      F::HighPass, 2500, 0, seed + static_cast<std::uint32_t>(i),
                      {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.01f}));
  }
}

// Effects -----------------------------------------------------------------------------------

AudioClip buttonClick() {
  // The length given to Synth has to hold the last note and its release. Here the longer note ends
  // at 0.03 + 0.02 = 0.05 s, well within 0.09.
  Synth s(0.09f);
  s.play({.wave = W::Sine,
          .length = 0.03f,
          .from = 1500,
          .to = 700,
          .gain = 0.6f,
          .envelope = {.attack = 0.001f, .decay = 0.035f, .sustain = 0, .release = 0.02f}});
  s.play({.wave = W::Triangle, .length = 0.012f, .from = 3000, .to = 2000, .gain = 0.15f});
  return finish(s, "buttonClick", 0.6f);
}

// Two rising chirps, the second higher. The first ends its release at 0.06 + 0.04 = 0.1 s, just
// after the second begins at 0.085, so they join without a gap. The sine runs at exactly twice the
// second chirp's pitch, 1600 to 2640 over 800 to 1320, and brightens it.
AudioClip tobbClick() {
  Synth s(0.26f);
  const E env{.attack = 0.004f, .decay = 0.05f, .sustain = 0.35f, .release = 0.04f};
  s.play({.wave = W::Triangle, .length = 0.06f, .from = 520, .to = 880, .gain = 0.5f, .envelope = env});
  s.play(
      {.wave = W::Triangle, .start = 0.085f, .length = 0.08f, .from = 800, .to = 1320, .gain = 0.5f, .envelope = env});
  s.play({.wave = W::Sine, .start = 0.085f, .length = 0.08f, .from = 1600, .to = 2640, .gain = 0.12f, .envelope = env});
  return finish(s, "tobbClick");
}

AudioClip zibboBounce() {
  Synth s(0.17f);
  s.play({.wave = W::Sine,
          .length = 0.08f,
          .from = 340,
          .to = 150,
          .gain = 0.7f,
          .envelope = {.attack = 0.001f, .decay = 0.1f, .sustain = 0, .release = 0.04f}});
  s.play({.wave = W::Triangle, .length = 0.03f, .from = 950, .to = 520, .gain = 0.2f});
  s.play(noiseBurst(0, 0.008f, 0.15f, F::LowPass, 3000, 0, 3));
  return finish(s, "zibboBounce", 0.55f);
}

// Sounds like a shot played backwards because nearly all of each note is attack. The noise swells
// for 0.25 s and decays for 0.05, which adds up to its 0.3 s length; the triangle does the same
// with 0.22 + 0.06 = 0.28. Change a length and its envelope together, or the swell no longer peaks
// right before the end.
AudioClip reverseGun() {
  Synth s(0.36f);
  s.play(noiseBurst(0, 0.3f, 0.6f, F::BandPass, 300, 3500, 5,
                    {.attack = 0.25f, .decay = 0.05f, .sustain = 0, .release = 0.02f}));
  s.play({.wave = W::Triangle,
          .length = 0.28f,
          .from = 200,
          .to = 720,
          .gain = 0.22f,
          .envelope = {.attack = 0.22f, .decay = 0.06f, .sustain = 0, .release = 0.02f}});
  return finish(s, "reverseGun", 0.55f);
}

AudioClip fireZibbo() {
  Synth s(0.32f);
  // The filter sweeps down from 3200 to 420, the reverse of the upward sweep in reverseGun().
  s.play(noiseBurst(0, 0.22f, 0.7f, F::BandPass, 3200, 420, 7,
                    {.attack = 0.004f, .decay = 0.26f, .sustain = 0, .release = 0.03f}));
  s.play({.wave = W::Sine,
          .length = 0.12f,
          .from = 640,
          .to = 260,
          .gain = 0.45f,
          .envelope = {.attack = 0.001f, .decay = 0.13f, .sustain = 0, .release = 0.03f}});
  return finish(s, "fireZibbo");
}

// Loops: two rising wails a second, silent at both ends of the loop.
AudioClip redPlasmaWarn() {
  // Each wail lasts 0.34 + 0.06 = 0.4 s with its release, so they cover 0.02 to 0.42 and 0.52 to
  // 0.92. The silence around them lets the clip repeat without a click; a longer wail or a later
  // start would eat into the last 0.08 s.
  Synth s(1.0f, 1, true);
  for (float t : {0.02f, 0.52f}) {
    const E env{.attack = 0.02f, .decay = 0.01f, .sustain = 1.0f, .release = 0.06f};
    s.play({.wave = W::Square,
            .start = t,
            .length = 0.34f,
            .from = 620,
            .to = 930,
            .gain = 0.3f,
            .envelope = env,
            .filter = F::LowPass,
            .cutoffFrom = 2400});
    // An octave below the square throughout: 310 to 465 against 620 to 930.
    s.play({.wave = W::Sine, .start = t, .length = 0.34f, .from = 310, .to = 465, .gain = 0.35f, .envelope = env});
  }
  return finish(s, "redPlasmaWarn", 0.5f);
}

AudioClip rockExplode() {
  Synth s(0.85f);
  boom(s, 0, 0.9f, 0.6f, 11);
  crackle(s, 0.03f, 0.45f, 12, 0.35f, 12);
  // The knocks start at 0.08, 0.17, 0.26 and 0.35 s, from 700, 610, 520 and 430, and each falls to
  // 400, so every knock drops less than the one before.
  for (int i = 0; i < 4; ++i)  // stones knocking together
    s.play({.wave = W::Sine,
            .start = 0.08f + 0.09f * static_cast<float>(i),
            .length = 0.02f,
            .from = 700.0f - 90.0f * static_cast<float>(i),
            .to = 400,
            .gain = 0.25f,
            .envelope = {.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.02f}});
  return finish(s, "rockExplode");
}

AudioClip bombExplode() {
  Synth s(1.1f);
  boom(s, 0, 1.2f, 0.9f, 13);
  crackle(s, 0.05f, 0.6f, 16, 0.3f, 14);
  // Clipping comes before the echo so that the repeats copy the already roughened blast instead of
  // driving the clipper themselves. The boom's gain of 1.2 feeds this stage; finish() sets the
  // final level afterwards.
  s.softClip(2.2f);
  s.echo(0.09f, 0.25f, 0.3f);
  return finish(s, "bombExplode");
}

// A rising major triad, with the last note held longer and given vibrato. It ends at 0.16 + 0.28 +
// 0.08 = 0.52 s, and the rest of the 0.75 s leaves room for the echo to ring.
AudioClip fanfareA() {
  Synth s(0.75f);
  chime(s, 0.0f, 72, 0.07f, 0.3f);
  chime(s, 0.08f, 76, 0.07f, 0.3f);
  chime(s, 0.16f, 79, 0.28f, 0.32f, 25);
  s.echo(0.12f, 0.2f, 0.3f);
  return finish(s, "fanfareA");
}

AudioClip fanfareFull() {
  Synth s(1.3f);
  float t = 0;
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
    chime(s, t, note, 0.07f, 0.28f);
    t += 0.08f;
  }
  // The four notes of the run return together as a chord. Each has a gain of 0.16 instead of 0.28,
  // because four voices now add up at the same moment.
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) chime(s, 0.36f, note, 0.5f, 0.16f, 25);
  sparkle(s, 0.5f, {96, 91, 100, 96}, 0.09f, 0.12f);
  s.echo(0.13f, 0.25f, 0.3f);
  return finish(s, "fanfareFull");
}

AudioClip weddied() {
  Synth s(1.9f);
  // The sad trombone: three steps down, then a long wobbling low note.
  const E env{.attack = 0.03f, .decay = 0.1f, .sustain = 0.8f, .release = 0.08f};
  float t = 0;
  for (float note : {67.0f, 66.0f, 65.0f}) {
    // Played an octave below the written notes, so 67, 66, 65 sound as 55, 54, 53 and lead into
    // the final 52. With its release a note lasts 0.36 s against a step of 0.35, so the notes just
    // touch.
    s.play({.wave = W::Saw,
            .start = t,
            .length = 0.28f,
            .from = m(note - 12),
            .gain = 0.35f,
            .envelope = env,
            .filter = F::LowPass,
            .cutoffFrom = 1300});
    t += 0.35f;
  }
  // Starts at 1.05 s, where the loop left t, and ends at 1.05 + 0.7 + 0.08 = 1.83 s, close to the
  // clip's 1.9. The pitch sags by one and a half semitones while the filter closes.
  s.play({.wave = W::Saw,
          .start = t,
          .length = 0.7f,
          .from = m(52),
          .to = m(50.5f),
          .gain = 0.38f,
          .envelope = env,
          .vibratoHz = 6,
          .vibratoCents = 45,
          .filter = F::LowPass,
          .cutoffFrom = 1300,
          .cutoffTo = 600});
  return finish(s, "weddied");
}

AudioClip dullBones() {
  Synth s(1.6f);
  boom(s, 0, 1.1f, 0.8f, 17);
  // The bones rattling down.
  for (int i = 0; i < 10; ++i) {
    // Ten knocks from note 86 down to 63.5, 0.08 s apart. The step of 2.5 semitones lands between
    // the keys, so the rattle does not sound like a scale.
    const float note = 86.0f - 2.5f * static_cast<float>(i);
    s.play({.wave = W::Sine,
            .start = 0.15f + 0.08f * static_cast<float>(i),
            .length = 0.01f,
            .from = m(note),
            .gain = 0.3f,
            .envelope = {.attack = 0.001f, .decay = 0.07f, .sustain = 0, .release = 0.05f}});
    // Nineteen semitones up is an octave and a fifth, close to three times the frequency, which
    // adds a hard overtone to each knock.
    s.play({.wave = W::Triangle,
            .start = 0.15f + 0.08f * static_cast<float>(i),
            .length = 0.01f,
            .from = m(note + 19),
            .gain = 0.08f,
            .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.02f}});
  }
  s.softClip(1.8f);
  return finish(s, "dullBones");
}

AudioClip stoneRumble() {
  Synth s(0.7f);
  s.play(noiseBurst(0, 0.35f, 0.9f, F::LowPass, 420, 110, 19,
                    {.attack = 0.02f, .decay = 0.55f, .sustain = 0, .release = 0.08f}));
  s.play({.wave = W::Sine,
          .length = 0.35f,
          .from = 72,
          .to = 46,
          .gain = 0.55f,
          .envelope = {.attack = 0.01f, .decay = 0.5f, .sustain = 0, .release = 0.08f},
          .vibratoHz = 9,
          .vibratoCents = 60});
  s.play(pop(0.0f, 160, 0.4f, 0.05f));
  return finish(s, "stoneRumble", 0.65f);
}

AudioClip bombRumble() {
  Synth s(0.75f);
  // The fuse fizzing, with a ticking underneath.
  s.play(noiseBurst(0, 0.6f, 0.3f, F::HighPass, 3500, 0, 23,
                    {.attack = 0.02f, .decay = 0.1f, .sustain = 0.7f, .release = 0.1f}));
  // Uses seeds 24 to 41 for its 18 clicks, clear of the fuse noise's 23.
  crackle(s, 0.02f, 0.62f, 18, 0.35f, 24);
  for (float t : {0.0f, 0.2f, 0.4f})
    s.play({.wave = W::Square,
            .start = t,
            .length = 0.008f,
            .from = 1500,
            .gain = 0.2f,
            .envelope = {.attack = 0.001f, .decay = 0.01f, .sustain = 0, .release = 0.01f}});
  s.play(pop(0.0f, 180, 0.5f, 0.06f));
  return finish(s, "bombRumble", 0.6f);
}

AudioClip rowBuilder() {
  Synth s(0.55f);
  float t = 0;
  // A pop slides through its pitch, so the steady triangle an octave above it carries the tune.
  // The sparkle below starts at 0.27 s, exactly where a fourth note would fall.
  for (float note : {72.0f, 76.0f, 79.0f}) {
    s.play(pop(t, m(note), 0.5f, 0.05f));
    s.play({.wave = W::Triangle, .start = t, .length = 0.04f, .from = m(note + 12), .gain = 0.15f});
    t += 0.09f;
  }
  sparkle(s, 0.27f, {91, 96}, 0.06f, 0.15f);
  return finish(s, "rowBuilder");
}

AudioClip zibboLand() {
  Synth s(0.12f);
  s.play({.wave = W::Sine,
          .length = 0.045f,
          .from = 540,
          .to = 330,
          .gain = 0.5f,
          .envelope = {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.03f}});
  s.play(noiseBurst(0, 0.008f, 0.12f, F::LowPass, 1600, 0, 29));
  return finish(s, "zibboLand", 0.5f);
}

AudioClip transport() {
  Synth s(0.45f);
  float t = 0;
  // Each pop starts before the previous one has finished its release: 0.035 + 0.02 s against a
  // step of 0.05. The five run together into one rising bubble trail.
  for (float hz : {600.0f, 700.0f, 820.0f, 950.0f, 1100.0f}) {
    s.play(pop(t, hz, 0.4f, 0.035f));
    t += 0.05f;
  }
  s.play(noiseBurst(0.02f, 0.28f, 0.1f, F::BandPass, 2000, 6500, 31,
                    {.attack = 0.05f, .decay = 0.25f, .sustain = 0, .release = 0.05f}));
  return finish(s, "transport");
}

AudioClip redPlasmaRetract() {
  Synth s(0.8f);
  s.play({.wave = W::Square,
          .length = 0.55f,
          .from = 1100,
          .to = 180,
          .gain = 0.35f,
          .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.7f, .release = 0.05f},
          .filter = F::LowPass,
          .cutoffFrom = 3200,
          .cutoffTo = 600});
  s.play(noiseBurst(0, 0.5f, 0.2f, F::BandPass, 2200, 300, 37,
                    {.attack = 0.01f, .decay = 0.4f, .sustain = 0.2f, .release = 0.05f}));
  // The closing thump begins at 0.55 s, the moment the falling square above reaches the end of its
  // length. The two times have to move together.
  s.play({.wave = W::Sine,
          .start = 0.55f,
          .length = 0.12f,
          .from = 130,
          .to = 50,
          .gain = 0.6f,
          .envelope = {.attack = 0.001f, .decay = 0.15f, .sustain = 0, .release = 0.04f}});
  return finish(s, "redPlasmaRetract");
}

// A four-note run up to a held chord at 0.5 s, one step of about 0.12 s after the run's last note
// at 0.36. The chord's voices have a gain of only 0.1 each because five of them sound at once
// beneath the chime. They fade out by 0.5 + 0.75 + 0.4 = 1.65 s, leaving the end of the clip to
// the echo.
AudioClip storyStepCompleted() {
  Synth s(2.0f);
  float t = 0;
  for (float note : {67.0f, 72.0f, 76.0f, 79.0f}) {
    chime(s, t, note, 0.1f, 0.28f);
    t += 0.12f;
  }
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f})
    s.play({.wave = W::Saw,
            .start = 0.5f,
            .length = 0.75f,
            .from = m(note),
            .gain = 0.1f,
            .envelope = {.attack = 0.04f, .decay = 0.3f, .sustain = 0.6f, .release = 0.4f},
            .detuneCents = 8,
            .filter = F::LowPass,
            .cutoffFrom = 2600,
            .cutoffTo = 1200,
            .pan = 0});
  chime(s, 0.5f, 84, 0.6f, 0.2f, 20);
  sparkle(s, 0.55f, {96, 100, 103, 108}, 0.1f, 0.12f);
  s.echo(0.15f, 0.3f, 0.35f);
  return finish(s, "storyStepCompleted");
}

AudioClip fanfare02() {
  Synth s(0.8f);
  chime(s, 0.0f, 79, 0.07f, 0.3f);
  chime(s, 0.09f, 84, 0.32f, 0.32f, 30);
  chime(s, 0.09f, 76, 0.32f, 0.15f);
  sparkle(s, 0.2f, {96, 103}, 0.07f, 0.12f);
  s.echo(0.11f, 0.2f, 0.25f);
  return finish(s, "fanfare02");
}

// Saw, square and noise share one envelope, so the motor starts and stops as a single sound. The
// square stays an octave above the saw, 184 to 220 over 92 to 110, with the same fast vibrato so
// that they shake in step.
AudioClip drillPress() {
  Synth s(0.95f);
  const E env{.attack = 0.03f, .decay = 0.05f, .sustain = 1.0f, .release = 0.1f};
  s.play({.wave = W::Saw,
          .length = 0.8f,
          .from = 92,
          .to = 110,
          .gain = 0.35f,
          .envelope = env,
          .vibratoHz = 28,
          .vibratoCents = 90,
          .filter = F::LowPass,
          .cutoffFrom = 1600});
  s.play({.wave = W::Square,
          .length = 0.8f,
          .from = 184,
          .to = 220,
          .gain = 0.12f,
          .envelope = env,
          .vibratoHz = 28,
          .vibratoCents = 90,
          .filter = F::LowPass,
          .cutoffFrom = 1200});
  s.play(noiseBurst(0, 0.8f, 0.14f, F::BandPass, 1800, 2400, 41, env));
  return finish(s, "drillPress", 0.55f);
}

// A rising whistle, then the burst. The whistle ends its release at 0.36 + 0.02 = 0.38 s, exactly
// where the bang and its thump start; crackle and sparkle follow from 0.45.
AudioClip fireworks1() {
  Synth s(1.3f);
  s.play({.wave = W::Sine,
          .length = 0.36f,
          .from = 900,
          .to = 2300,
          .gain = 0.22f,
          .envelope = {.attack = 0.02f, .decay = 0.3f, .sustain = 0.6f, .release = 0.02f},
          .vibratoHz = 12,
          .vibratoCents = 30});
  s.play(noiseBurst(0.38f, 0.05f, 0.8f, F::LowPass, 5000, 800, 43,
                    {.attack = 0.001f, .decay = 0.35f, .sustain = 0, .release = 0.05f}));
  s.play({.wave = W::Sine,
          .start = 0.38f,
          .length = 0.1f,
          .from = 160,
          .to = 60,
          .gain = 0.5f,
          .envelope = {.attack = 0.001f, .decay = 0.15f, .sustain = 0, .release = 0.04f}});
  crackle(s, 0.45f, 1.0f, 22, 0.28f, 44);
  sparkle(s, 0.45f, {98, 103, 96, 101, 105}, 0.08f, 0.08f);
  return finish(s, "fireworks1");
}

AudioClip countDown() {
  Synth s(0.28f);
  const E env{.attack = 0.004f, .decay = 0.05f, .sustain = 0.6f, .release = 0.08f};
  s.play({.wave = W::Sine, .length = 0.12f, .from = 880, .gain = 0.5f, .envelope = env});
  s.play({.wave = W::Sine, .length = 0.12f, .from = 1760, .gain = 0.12f, .envelope = env});
  return finish(s, "countDown", 0.55f);
}

// Laughs: chirpy blips through a vowel-like band, each a little character.
struct Laugh {
  const char* name;
  W wave;
  // Seconds from the start of one blip to the start of the next, not the gap between them. A value
  // below length plus the 0.04 s release makes blips overlap, as in laugh03.
  float spacing;
  float length;
  std::array<float, 6> notes;  // 0 ends the list
  // A negative value makes the blip rise: laugh04 uses -3, so its first blip goes from 74 up to
  // 77.
  float drop;                  // semitones each blip falls
  // Centre of the band-pass in laugh(). It stays put while the notes change, which gives every
  // blip of one laugh the same vowel colour.
  float formant;
};
constexpr std::array<Laugh, 4> kLaughs{{
    {"laugh01", W::Triangle, 0.11f, 0.06f, {84, 82, 80, 77, 0, 0}, 2.0f, 1800},  // a high giggle
    {"laugh02", W::Square, 0.16f, 0.1f, {67, 65, 62, 0, 0, 0}, 1.5f, 1100},      // a round chuckle
    {"laugh03", W::Sine, 0.07f, 0.045f, {86, 83, 86, 83, 86, 81}, 1.0f, 2400},   // a trill
    {"laugh04", W::Triangle, 0.15f, 0.12f, {74, 81, 72, 0, 0, 0}, -3.0f, 1500},  // tee-hee
}};

AudioClip laugh(const Laugh& l) {
  Synth s(1.0f);
  float t = 0;
  for (float note : l.notes) {
    // A list that uses all six places, like laugh03, needs no closing 0; the loop then simply runs
    // out.
    if (note <= 0) break;
    const E env{.attack = 0.008f, .decay = l.length, .sustain = 0.3f, .release = 0.04f};
    s.play({.wave = l.wave,
            .start = t,
            .length = l.length,
            .from = m(note),
            .to = m(note - l.drop),
            .gain = 0.45f,
            .envelope = env,
            .duty = 0.35f,
            .vibratoHz = 14,
            .vibratoCents = 35,
            .filter = F::BandPass,
            .cutoffFrom = l.formant,
            .resonance = 1.2f});
    // The same blip again as an unfiltered sine, so the pitch stays clear whatever the band-pass
    // takes out of the voice above.
    s.play({.wave = W::Sine,
            .start = t,
            .length = l.length,
            .from = m(note),
            .to = m(note - l.drop),
            .gain = 0.25f,
            .envelope = env,
            .vibratoHz = 14,
            .vibratoCents = 35});
    t += l.spacing;
  }
  return finish(s, l.name, 0.6f);
}

// Music --------------------------------------------------------------------------------------

struct Chord {
  float root;                  // midi note of the bass root
  // Listed from low to high. The arpeggio in driftBells() relies on that order to climb.
  std::array<float, 3> tones;  // the triad, around middle C
};

// A clip made of parts, each played straight into the clip, then finished (`loop`); or, with
// no parts, an effect made whole by `finish`.
struct Recipe {
  // A part is a loop of its own length, laid down `repeats` times end to end: the backings
  // that come round every four bars are written once.
  struct Part {
    // Length of one pass, so seconds times repeats should equal the recipe's own seconds. In
    // bubbleParade() the band is 8 s twice and the lead 16 s once.
    float seconds;
    int repeats;
    // Places its notes from time 0 and knows nothing of repeats, which are made by moving the
    // Synth's start offset. It is called once for each repeat, so it must give the same notes
    // every time.
    std::function<void(Synth&)> play;
  };
  std::string name;
  // Only music uses this; effects leave it at 1, whatever their real length, since their own
  // functions size the Synth.
  float seconds = 1;
  // clips() reports this without making the sound, so it has to agree with what the recipe really
  // produces.
  int channels = 1;
  std::vector<Part> parts;
  Synth::LoopFinish loop;
  std::function<AudioClip(Synth&)> finish;
};

// A bouncy loop: bass, off-beat stabs, a hummable lead, kick, snare and hats; 120 bpm, so
// every beat is a whole number of samples and the loop closes exactly.
constexpr float kParadeBeat = 0.5f;
// C, G, A minor and F. The triads are turned so that all tones stay between 59 and 69, and the
// stabs move only a little from chord to chord.
constexpr std::array<Chord, 4> kParadeChords{
    {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}}};

// Eight bars of four half-second beats make 16 s, so this part fills the whole loop and is played
// once over two rounds of the backing.
void paradeLead(Synth& s) {
  constexpr float beat = kParadeBeat;
  struct Step {
    float at, note, beats;
  };
  // (beat, note, beats) per bar; the second half answers the first.
  const std::array<std::array<Step, 5>, 8> lead{{
      {{{0, 76, 1}, {1, 79, 0.5f}, {1.5f, 76, 0.5f}, {2, 72, 1}, {3, 74, 1}}},
      {{{0, 74, 1.5f}, {1.5f, 71, 0.5f}, {2, 67, 1}, {3, 71, 1}, {0, 0, 0}}},
      {{{0, 72, 1}, {1, 76, 0.5f}, {1.5f, 79, 0.5f}, {2, 81, 1.5f}, {3.5f, 79, 0.5f}}},
      {{{0, 77, 1}, {1, 76, 1}, {2, 74, 1}, {3, 72, 1}, {0, 0, 0}}},
      {{{0, 79, 1}, {1, 84, 0.5f}, {1.5f, 79, 0.5f}, {2, 76, 1}, {3, 79, 1}}},
      {{{0, 79, 1.5f}, {1.5f, 77, 0.5f}, {2, 74, 1}, {3, 71, 1}, {0, 0, 0}}},
      {{{0, 72, 0.5f}, {0.5f, 74, 0.5f}, {1, 76, 1}, {2, 77, 1}, {3, 81, 1}}},
      {{{0, 79, 2}, {2, 76, 1}, {3, 72, 1}, {0, 0, 0}, {0, 0, 0}}},
  }};
  for (std::size_t bar = 0; bar < lead.size(); ++bar)
    for (const Step& st : lead[bar]) {
      // Rows shorter than five steps are padded with note 0, which is skipped here.
      if (st.note <= 0) continue;
      // Bars and beats become seconds: the step at beat 1.5 of bar 2 starts at 2 * 4 * 0.5 + 1.5 *
      // 0.5 = 4.75 s. Notes are held for 85% of their written length, so a one-beat note of 0.425
      // s leaves a small gap that its release fills.
      const float t = static_cast<float>(bar) * 4 * beat + st.at * beat;
      const E env{.attack = 0.01f, .decay = 0.15f, .sustain = 0.6f, .release = 0.08f};
      s.play({.wave = W::Triangle,
              .start = t,
              .length = st.beats * beat * 0.85f,
              .from = m(st.note),
              .gain = 0.2f,
              .envelope = env,
              .vibratoHz = 5.5f,
              .vibratoCents = 12,
              .pan = 0.12f});
      s.play({.wave = W::Square,
              .start = t,
              .length = st.beats * beat * 0.85f,
              .from = m(st.note),
              .gain = 0.05f,
              .envelope = env,
              .duty = 0.5f,
              .filter = F::LowPass,
              .cutoffFrom = 3000,
              .pan = 0.12f});
    }
}

// One pass is four bars, or 8 s, one bar for each chord.
void paradeBand(Synth& s) {
  constexpr float beat = kParadeBeat;
  for (std::size_t bar = 0; bar < kParadeChords.size(); ++bar) {
    const Chord& chord = kParadeChords[bar];
    const float t0 = static_cast<float>(bar) * 4 * beat;
    // Bass: root, fifth, octave, fifth, root.
    const std::array<std::pair<float, float>, 5> bass{{{0, 0}, {1.5f, 7}, {2, 12}, {3, 7}, {3.5f, 0}}};
    // Each pair is a beat and a distance in semitones above the root. A note lasts 0.2 + 0.05 s
    // with its release, exactly the half beat between the last two, so the line never blurs. The
    // sine doubles it an octave lower.
    for (const auto& [at, interval] : bass) {
      const E env{.attack = 0.005f, .decay = 0.15f, .sustain = 0.4f, .release = 0.05f};
      s.play({.wave = W::Triangle,
              .start = t0 + at * beat,
              .length = 0.2f,
              .from = m(chord.root + interval),
              .gain = 0.42f,
              .envelope = env});
      s.play({.wave = W::Sine,
              .start = t0 + at * beat,
              .length = 0.2f,
              .from = m(chord.root + interval - 12),
              .gain = 0.3f,
              .envelope = env});
    }
    // Stabs on the off-beats.
    for (int b = 0; b < 4; ++b)
      for (std::size_t k = 0; k < 3; ++k)
        s.play({.wave = W::Square,
                .start = t0 + (static_cast<float>(b) + 0.5f) * beat,
                .length = 0.08f,
                .from = m(chord.tones[k]),
                .gain = 0.07f,
                .envelope = {.attack = 0.003f, .decay = 0.1f, .sustain = 0.2f, .release = 0.06f},
                .duty = 0.3f,
                .filter = F::LowPass,
                .cutoffFrom = 2400,
                .pan = k == 0 ? -0.35f : (k == 1 ? 0.0f : 0.35f)});
  }
}

void paradeDrums(Synth& s) {
  constexpr float beat = kParadeBeat;
  for (int bar = 0; bar < 4; ++bar)
    for (int b = 0; b < 4; ++b) {
      const float t = static_cast<float>(bar * 4 + b) * beat;
      // Counts the beats 0 to 15 to give every hit its own noise: snares use seeds 100 + id, hats
      // 200 to 231. Without it, every hit would repeat the same burst.
      const auto id = static_cast<std::uint32_t>(bar * 4 + b);
      // Kick on the first and third beats, snare on the second and fourth.
      if (b % 2 == 0) {
        s.play({.wave = W::Sine,
                .start = t,
                .length = 0.1f,
                .from = 160,
                .to = 45,
                .gain = 0.75f,
                .envelope = {.attack = 0.001f, .decay = 0.14f, .sustain = 0, .release = 0.03f}});
      } else {
        s.play(noiseBurst(t, 0.08f, 0.32f, F::BandPass, 1900, 0, 100u + id,
                          {.attack = 0.001f, .decay = 0.12f, .sustain = 0, .release = 0.04f}));
        s.play({.wave = W::Triangle, .start = t, .length = 0.04f, .from = 210, .to = 160, .gain = 0.2f});
      }
      for (std::uint32_t h = 0; h < 2; ++h) {
        // Two hats a beat, the off-beat one louder at 0.13 against 0.08, which gives the loop its
        // bounce.
        N hat = noiseBurst(t + static_cast<float>(h) * beat * 0.5f, 0.015f, h == 1 ? 0.13f : 0.08f, F::HighPass, 7000,
                           0, 200u + id * 2 + h, {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.02f});
        hat.pan = 0.3f;
        s.play(hat);
      }
    }
}

Recipe bubbleParade() {
  // Sixteen beats, or 8 s. Band and drums fill it and come round twice, while the lead spans both
  // halves. The echo delay of three quarters of a beat, 0.375 s, keeps the repeats in rhythm.
  const float half = kParadeBeat * 16;
  return {
      "music01",
      half * 2,
      2,
      {{half * 2, 1, paradeLead}, {half, 2, paradeBand}, {half, 2, paradeDrums}},
      {.echoDelay = kParadeBeat * 0.75f, .echoFeedback = 0.25f, .echoMix = 0.18f, .drive = 1.2f, .peak = kMusicPeak},
      {}};
}

// A calm loop: a soft pad, a bell arpeggio, round bass and a shaker; 105 bpm (a beat is
// 25200 samples, a whole number again).
constexpr float kDriftBeat = 60.0f / 105.0f;
// A minor, F, C and G, voiced between 55 and 65 so that the pad changes chord smoothly.
constexpr std::array<Chord, 4> kDriftChords{
    {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {36, {55, 60, 64}}, {43, {55, 59, 62}}}};

void driftPad(Synth& s) {
  constexpr float beat = kDriftBeat;
  // A bar lasts about 2.29 s. A pad note is held 0.3 s less but takes 0.6 s to release, so it
  // fades under the next chord's slow attack for about 0.3 s. Shortening the release would open a
  // dip at each bar line.
  for (std::size_t bar = 0; bar < kDriftChords.size(); ++bar)
    for (std::size_t k = 0; k < 3; ++k)
      s.play({.wave = W::Saw,
              .start = static_cast<float>(bar) * 4 * beat,
              .length = 4 * beat - 0.3f,
              .from = m(kDriftChords[bar].tones[k]),
              .gain = 0.055f,
              .envelope = {.attack = 0.45f, .decay = 0.5f, .sustain = 0.8f, .release = 0.6f},
              .detuneCents = k == 1 ? 9.0f : 0.0f,  // one voice doubled is warmth enough
              .filter = F::LowPass,
              .cutoffFrom = 700,
              .cutoffTo = 1100,
              .pan = k == 0 ? -0.5f : (k == 1 ? 0.5f : 0.0f)});
}

void driftBells(Synth& s) {
  constexpr float beat = kDriftBeat;
  for (std::size_t bar = 0; bar < kDriftChords.size(); ++bar) {
    const Chord& chord = kDriftChords[bar];
    const float t0 = static_cast<float>(bar) * 4 * beat;
    const E bassEnv{.attack = 0.02f, .decay = 0.4f, .sustain = 0.6f, .release = 0.2f};
    s.play({.wave = W::Sine,
            .start = t0,
            .length = 2 * beat - 0.1f,
            .from = m(chord.root),
            .gain = 0.35f,
            .envelope = bassEnv});
    // The second half of the bar moves to the octave in bars 0 and 2 and to the fifth in bars 1
    // and 3.
    s.play({.wave = W::Sine,
            .start = t0 + 2 * beat,
            .length = 2 * beat - 0.1f,
            .from = m(chord.root + (bar % 2 ? 7 : 12)),
            .gain = 0.3f,
            .envelope = bassEnv});
    // The arpeggio climbs the chord over two octaves on the eighths.
    const std::array<std::size_t, 8> steps{0, 1, 2, 3, 4, 5, 4, 3};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // The remainder picks the chord tone and the whole-number division picks the octave, so the
      // division must happen before the cast to float. The final 12 lifts the bells clear of the
      // pad. For the first chord, 57, 60, 64, step 4 gives tone 60 + 12 + 12 = 84, and the bar
      // runs 69, 72, 76, 81, 84, 88, 84, 81.
      const float note = chord.tones[steps[i] % 3] + 12.0f * static_cast<float>(steps[i] / 3) + 12.0f;
      const E env{.attack = 0.003f, .decay = 0.35f, .sustain = 0, .release = 0.25f};
      const float t = t0 + static_cast<float>(i) * beat * 0.5f;
      s.play({.wave = W::Sine,
              .start = t,
              .length = 0.05f,
              .from = m(note),
              .gain = 0.13f,
              .envelope = env,
              .pan = i % 2 ? 0.4f : -0.4f});
      s.play({.wave = W::Triangle,
              .start = t,
              .length = 0.05f,
              .from = m(note + 12),
              .gain = 0.03f,
              .envelope = env,
              .pan = i % 2 ? 0.4f : -0.4f});
    }
  }
}

void driftPercussion(Synth& s) {
  constexpr float beat = kDriftBeat;
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = static_cast<float>(bar) * 4 * beat;
    for (int e = 0; e < 8; ++e) {
      // Eight shakes a bar with the off-beats louder. Seeds 300 to 331 give each of the 32 its own
      // noise, apart from the taps on beat three, which use 400 to 403.
      N shaker = noiseBurst(t0 + static_cast<float>(e) * beat * 0.5f, 0.03f, e % 2 ? 0.06f : 0.035f, F::HighPass, 5500,
                            0, 300u + static_cast<std::uint32_t>(bar * 8 + e),
                            {.attack = 0.012f, .decay = 0.04f, .sustain = 0, .release = 0.03f});
      shaker.pan = -0.25f;
      s.play(shaker);
    }
    s.play({.wave = W::Sine,
            .start = t0,
            .length = 0.1f,
            .from = 110,
            .to = 48,
            .gain = 0.45f,
            .envelope = {.attack = 0.002f, .decay = 0.16f, .sustain = 0, .release = 0.03f}});
    s.play(noiseBurst(t0 + 2 * beat, 0.02f, 0.12f, F::BandPass, 3000, 0, 400u + static_cast<std::uint32_t>(bar)));
  }
}

// Unlike the other drift parts, this one counts beats from the start of the whole 32-beat loop. It
// must therefore run once over the full length; the first note, at beat 16, falls at about 9.14 s.
void driftMelody(Synth& s) {
  // A slow tune over the second half.
  const std::array<std::pair<float, float>, 8> melody{
      {{16, 76}, {18, 72}, {20, 77}, {22, 76}, {24, 79}, {26, 76}, {28, 74}, {30, 71}}};
  for (const auto& [at, note] : melody)
    s.play({.wave = W::Sine,
            .start = at * kDriftBeat,
            .length = 1.7f * kDriftBeat,
            .from = m(note),
            .gain = 0.16f,
            .envelope = {.attack = 0.06f, .decay = 0.4f, .sustain = 0.6f, .release = 0.4f},
            .vibratoHz = 5,
            .vibratoCents = 14,
            .pan = 0.1f});
}

Recipe starlightDrift() {
  // Sixteen beats at 105 bpm, about 9.14 s, which the four chords fill exactly once.
  const float half = kDriftBeat * 16;
  return {"music02",
          half * 2,
          2,
          {{half, 2, driftPad}, {half, 2, driftBells}, {half, 2, driftPercussion}, {half * 2, 1, driftMelody}},
          {.echoDelay = kDriftBeat * 0.5f, .echoFeedback = 0.35f, .echoMix = 0.3f, .peak = kMusicPeak},
          {}};
}

// A one-part recipe around an effect's own function.
Recipe effect(std::string name, AudioClip (*make)()) {
  Recipe r;
  r.name = std::move(name);
  // Leaves parts empty, which is what makes synthesise() call finish. The Synth passed in is
  // ignored because the effect's function builds its own at the right length.
  r.finish = [make](Synth&) { return make(); };
  return r;
}

// Cheap to call, since it only gathers names, numbers and functions; no sound is made until a
// recipe is synthesised. The lookups below build the list afresh each time.
std::vector<Recipe> recipes() {
  std::vector<Recipe> out;
  // The name here is the one that make() searches for, while the clip itself gets the name its
  // function passes to finish(). The two have to be spelled alike.
  const std::pair<const char*, AudioClip (*)()> effects[] = {
      {"tobbClick", tobbClick},
      {"buttonClick", buttonClick},
      {"zibboBounce", zibboBounce},
      {"reverseGun", reverseGun},
      {"fireZibbo", fireZibbo},
      {"redPlasmaWarn", redPlasmaWarn},
      {"rockExplode", rockExplode},
      {"bombExplode", bombExplode},
      {"fanfareA", fanfareA},
      {"fanfareFull", fanfareFull},
      {"weddied", weddied},
      {"dullBones", dullBones},
      {"stoneRumble", stoneRumble},
      {"bombRumble", bombRumble},
      {"rowBuilder", rowBuilder},
      {"zibboLand", zibboLand},
      {"transport", transport},
      {"redPlasmaRetract", redPlasmaRetract},
      {"storyStepCompleted", storyStepCompleted},
      {"fanfare02", fanfare02},
      {"drillPress", drillPress},
      {"fireworks1", fireworks1},
      {"countDown", countDown},
  };
  for (const auto& [name, make] : effects) out.push_back(effect(name, make));
  for (const Laugh& l : kLaughs) {
    Recipe r;
    r.name = l.name;
    // Holding a reference is enough because the loop variable refers straight into kLaughs, which
    // lives as long as the program. The list may therefore outlive this function.
    r.finish = [&l](Synth&) { return laugh(l); };
    out.push_back(std::move(r));
  }
  out.push_back(bubbleParade());
  out.push_back(starlightDrift());
  return out;
}

// Must equal the number of rows in the effects table in recipes(). Too small and effectNames()
// drops the last effects; too large and it runs on into the laughs.
constexpr std::size_t kEffectCount = 23;

AudioClip synthesise(const Recipe& recipe) {
  if (recipe.parts.empty()) {
    // finish needs a Synth to be called with, so it gets a tiny one that no effect here draws on.
    Synth unused(0.001f);
    return recipe.finish(unused);
  }
  // Each repeat of a part plays its notes again further on: the loop is never held twice.
  const auto play = [&recipe](Synth& s) {
    // Parts are laid over each other, and each repeat is shifted by whole part lengths. In the
    // parade, a bass note at 0.75 s is played at 0.75 and again at 8.75.
    for (const Recipe::Part& part : recipe.parts)
      for (int r = 0; r < part.repeats; ++r) {
        s.setStartOffset(part.seconds * static_cast<float>(r));
        part.play(s);
      }
    // Clears the last repeat's shift, so that nothing played on this Synth afterwards lands late.
    s.setStartOffset(0);
  };
  return Synth::makeLoop(recipe.name, recipe.seconds, recipe.channels, play, recipe.loop);
}

// The same as it plays: the loop is made a block at a time, each time round.
AudioClip stream(const Recipe& recipe) {
  // Effects have no parts to replay, so they are made whole even here.
  if (recipe.parts.empty()) return synthesise(recipe);
  // The clip goes on asking for notes after this call returns, and by then the list that
  // makeToPlay() walks through is gone. The player therefore shares ownership of its own copy of
  // the recipe, where synthesise() can do with a reference.
  auto own = std::make_shared<const Recipe>(recipe);
  const auto play = [own](Synth& s) {
    for (const Recipe::Part& part : own->parts)
      for (int r = 0; r < part.repeats; ++r) {
        s.setStartOffset(part.seconds * static_cast<float>(r));
        part.play(s);
      }
    s.setStartOffset(0);
  };
  return Synth::streamLoop(recipe.name, recipe.seconds, recipe.channels, play, recipe.loop);
}

// Synthesises the recipes, each a job of its own.
std::vector<std::shared_ptr<const AudioClip>> synthesise(const std::vector<Recipe>& list, unsigned threads) {
  // Sized in full beforehand so that each job writes only to its own slot. That needs no lock and
  // keeps the results in list order whichever job ends first. The vector must not grow while jobs
  // run.
  std::vector<std::shared_ptr<const AudioClip>> made(list.size());
  ParallelJobs jobs;
  for (std::size_t i = 0; i < list.size(); ++i)
    jobs.add([&list, &made, i] { made[i] = std::make_shared<const AudioClip>(synthesise(list[i])); });
  // The jobs hold references to list and made, so this has to return only once all of them are
  // done.
  jobs.run(threads);
  return made;
}

}  // namespace

std::vector<std::string> SoundLibrary::effectNames() {
  std::vector<std::string> out;
  // Relies on recipes() putting the effects first.
  const auto all = recipes();
  for (std::size_t i = 0; i < kEffectCount; ++i) out.push_back(all[i].name);
  return out;
}

std::vector<std::string> SoundLibrary::laughNames() {
  std::vector<std::string> out;
  for (const Laugh& l : kLaughs) out.emplace_back(l.name);
  return out;
}

std::vector<SoundLibrary::Track> SoundLibrary::musicTracks() {
  // The first of each pair has to match the recipe name in bubbleParade() or starlightDrift(), or
  // make() will not find the track.
  return {{"music01", "Bubble Parade"}, {"music02", "Starlight Drift"}};
}

// Synthesises only the recipe that matches. An unknown name throws, since names are expected to
// come from the lists above.
AudioClip SoundLibrary::make(const std::string& name) {
  for (const Recipe& r : recipes())
    if (r.name == name) return synthesise(r);
  throw std::logic_error("SoundLibrary:make");
}

// The same lookup as make(), but music comes back as a stream that is generated while it plays,
// instead of being rendered in full first.
AudioClip SoundLibrary::makeToPlay(const std::string& name) {
  for (const Recipe& r : recipes())
    if (r.name == name) return stream(r);
  throw std::logic_error("SoundLibrary:make");
}

std::vector<SoundLibrary::Clip> SoundLibrary::clips() {
  std::vector<Clip> out;
  for (const Recipe& r : recipes()) out.push_back({r.name, r.channels});
  return out;
}

void SoundLibrary::registerAll(AudioClipRegistry& registry, unsigned threads) {
  // All clips, music included, are rendered before the first is added. The adding happens here on
  // the calling thread, so the registry is never touched by the jobs.
  for (auto& clip : synthesise(recipes(), threads)) registry.add(std::move(clip));
}

void SoundLibrary::registerAll() {
  // A missing registry is logged and not thrown, so the caller carries on without sound.
  if (auto* registry = Services::find<AudioClipRegistry>()) {
    registerAll(*registry);
    return;
  }
  log::error("sound: no clip registry to fill; the game will be silent");
}

}  // namespace zibbo
