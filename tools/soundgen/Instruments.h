#pragma once
// Voices shared by the music and the effects. Each returns one note, mono,
// starting at zero amplitude and decaying to zero: callers only place it.
#include "Dsp.h"

namespace SoundGen {

// Pitched voices: frequency, held length in seconds, velocity 0..1.
Mono Marimba(double hz, double velocity, Rng& rng);
Mono MusicBox(double hz, double velocity);
Mono Bell(double hz, double velocity);
Mono Vibraphone(double hz, double velocity);
Mono ElectricPiano(double hz, double length, double velocity);
Mono Pad(double hz, double length, double velocity);
Mono Flute(double hz, double length, double velocity, Rng& rng);
Mono SoftSquare(double hz, double length, double velocity);
Mono RoundBass(double hz, double length, double velocity);

// Percussion.
Mono Kick(double velocity);
Mono Hat(double velocity, bool open, Rng& rng);
Mono Shaker(double velocity, Rng& rng);
Mono Snare(double velocity, Rng& rng);
Mono Rim(double velocity, Rng& rng);
Mono Brush(double velocity, Rng& rng);
Mono FrameDrum(double velocity, Rng& rng);

// Decaying sine partial added to m from sample `offset`.
void AddPartial(Mono& m, double hz, double amp, double tau, size_t offset = 0);

}  // namespace SoundGen
