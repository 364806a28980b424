#pragma once
// The two sound tracks of a chapter film: its music (a tune in the chapter's mood, laid over
// the whole film with a fade at each end) and its effects (the game's own sounds at the shots
// that call for them). Mono at half the game's rate: a film is long and its tracks stay small.
#include "art/StoryBook.h"
#include "engine/AudioClip.h"

namespace zibbo {

class FilmScore {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate / 2;

  static AudioClip music(const StoryBook::Film& film, double seconds);
  static AudioClip effects(const StoryBook::Film& film, double seconds);
};

}  // namespace zibbo
