#pragma once
// The game's sounds, synthesised at start-up: every effect clip the play screen and the menus
// play, the mascot's laughs and the music loops, registered by the names the audio manager
// looks up.
#include <string>
#include <vector>

namespace zibbo {

class AudioClip;
class AudioClipRegistry;

class SoundLibrary {
 public:
  struct Track {
    std::string clip;         // the clip's name in the registry
    std::string displayName;  // what the settings show
  };

  // Synthesises everything (on a few threads unless `threads` is 1) into the registry.
  static void registerAll(AudioClipRegistry& registry, unsigned threads = 0);
  // Into the registry the App registered as a service; a log line when there is none.
  static void registerAll();

  // The effect clips' names, the laughs' names and the music tracks, in order.
  static std::vector<std::string> effectNames();
  static std::vector<std::string> laughNames();
  static std::vector<Track> musicTracks();

  struct Clip {
    std::string name;
    int channels;
  };
  // Every clip, effects first (the order they are best made in).
  static std::vector<Clip> clips();
  // One clip by name; std::logic_error("SoundLibrary:make") for a name it does not know.
  static AudioClip make(const std::string& name);
  // The same clip as the game plays it: a music track is made while it plays, a block at a
  // time (only its loudness and the start its echo comes round to are held); any other clip as
  // `make` gives it.
  static AudioClip makeToPlay(const std::string& name);
};

}  // namespace zibbo
