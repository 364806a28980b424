#pragma once
// The samples of a clip made while it plays, for a long loop that is never held whole: each
// player opens a stream of its own and reads it in order, on the mixer's thread.
#include <cstddef>
#include <cstdint>

namespace zibbo {

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // The next frames, interleaved, into `out`: as many as asked, fewer only at the clip's end
  // (none once there).
  virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
  // Back to the first frame.
  virtual void rewind() = 0;
};

}  // namespace zibbo
