// The simulated star images of F7: grey levels placed dot by dot along
// concentric rings, four colours standing for the levels 0, 1/3, 2/3 and 1.
#pragma once

// The platform's rand as this program has it: the C standard's example
// generator, never seeded, so every run draws the same sequence on every
// platform.  0..32767.
int spot_rand();

// Starts the generator's sequence again, as at the start of a run.
void spot_rand_reset();

// Angular samples on the ring of radius k pixels: 6*pi*k truncated.
int ring_samples(int k);

// Target levels of rings 1..100 from the intensities Inten[1..100]: log10
// mapped so that 10^-3.5 is level 0 and 10^-0.5 level 1, -1/6 at or below
// 1e-4; ring 100 gets 2, all white, the picture's bound.
void ring_levels(const double* Inten, double* level);

// Draws ring k around (cx, cy) from angle phistart with the mean level
// `fill`: each dot's level follows the ring's accumulated error, and a
// sample on the pixel of the dot before it is skipped.  Returns the number
// of dots placed.
int spot_ring(int k, double fill, int cx, int cy, double phistart);
