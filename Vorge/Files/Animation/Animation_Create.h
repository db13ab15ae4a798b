// Animation_Create.h: new animations made from old ones: another length, the reverse, a
// movement, a turn, a colouring, a shrinking or growing, a fading, a flattening, and the
// combination with a second animation.
//
// Every generator reads A (c frames) and returns a new animation the caller owns, of A's
// size and transparency flag T, without frames when c is 0. Frame i of n is made from
// S(i), frame i mod c of A, so a shorter source repeats; each made image is added as
// TAnimation::ADD adds a picture (drawn at (0, 0), cut to A's size). round() rounds
// halves to even. Counts below 1 count as 1; the generators that divide by n - 1
// (colorize, fade, morph) return a copy of A for n below 2. The result is none when n
// frames of A's size would not fit BITMAP24_SIZEFITS.
#pragma once
#include <cstdint>
#include <memory>

#include "Animation/Animation_Class.h"

namespace vorge {

// S(0) .. S(n-1).
std::unique_ptr<TAnimation> ANIMATION_SETLENGTH(const TAnimation& a, std::int32_t n);
// Frame floor(i c / n): frames repeated or left out evenly.
std::unique_ptr<TAnimation> ANIMATION_STRETCH(const TAnimation& a, std::int32_t n);
// Frames c-1 down to 0.
std::unique_ptr<TAnimation> ANIMATION_REVERSE(const TAnimation& a);
// A's frames, then the same backwards.
std::unique_ptr<TAnimation> ANIMATION_ADDREVERSE(const TAnimation& a);
// S(i) shifted by (round(i dx / n), round(i dy / n)).
std::unique_ptr<TAnimation> ANIMATION_TRANSLATE(const TAnimation& a, std::int32_t n, std::int32_t dx, std::int32_t dy);
// S(i) turned by i deg / n degrees (counter-clockwise on screen for positive degrees).
std::unique_ptr<TAnimation> ANIMATION_ROTATE(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                             std::int32_t deg);
// S(i) morphed towards its own colouring in HUE by round(256 i / (n-1)).
std::unique_ptr<TAnimation> ANIMATION_COLORIZE(const TAnimation& a, std::int32_t n, std::int32_t hue);
// S(i) faded towards COL by round(256 i / (n-1)).
std::unique_ptr<TAnimation> ANIMATION_FADETOCOLOR(const TAnimation& a, std::int32_t n, TGraphicsColor col);
// S(i) scaled by 1 - i/n (shrink) or (i+1)/n (grow) in both directions, kept at A's
// size at the corner (a keypad anchor: 2 bottom, 4 left, 5 centre, 6 right, 8 top).
std::unique_ptr<TAnimation> ANIMATION_SHRINK(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                             std::int32_t corner);
std::unique_ptr<TAnimation> ANIMATION_GROW(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                           std::int32_t corner);
// S(i) with floor(256 i / n) of every 256 pixels made transparent; never all of them.
std::unique_ptr<TAnimation> ANIMATION_DISAPPEAR(const TAnimation& a, std::int32_t n);
// As shrink and grow in one direction only: the height towards corners 2 and 8, the
// width towards the others.
std::unique_ptr<TAnimation> ANIMATION_FLATTEN(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                              std::int32_t corner);
std::unique_ptr<TAnimation> ANIMATION_RAISE(const TAnimation& a, std::int32_t n, std::int32_t quality,
                                            std::int32_t corner);

// With a second animation B of d frames; no frames when c or d is 0.
// B frame i mod d laid over A frame i mod c (BITMAP24_OVERLAY with amount 0).
std::unique_ptr<TAnimation> ANIMATION_OVERLAY(const TAnimation& a, const TAnimation& b, std::int32_t n);
// A frame i mod c morphed into B frame i mod d by round(256 i / (n-1)).
std::unique_ptr<TAnimation> ANIMATION_MORPH(const TAnimation& a, const TAnimation& b, std::int32_t n);

}  // namespace vorge
