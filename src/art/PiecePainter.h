#pragma once
// Paints the pieces of one set: the seven characters and the skull with every mood and blink
// frame, the rock (a stone in the classic set, a bomb in the new one) with its blast frames,
// the wildcard, the joker and the burst of an exploding piece.
#include <vector>

#include "art/Canvas.h"
#include "core/Enums.h"

namespace zibbo {

class PiecePainter {
 public:
  static constexpr int kCell = 112;            // pixels a frame
  static constexpr float kRadius = 48.0f;      // body radius: the body is one piece wide
  static constexpr float kPieceWidth = 0.62f;  // world units
  static constexpr int kFramesPerType = 14;
  static constexpr int kRockBlastFrames = 4;
  static constexpr int kExplosionFrames = 5;
  static constexpr float pixelsPerUnit() { return 2.0f * kRadius / kPieceWidth; }

  // The mood and eyes a frame of a character's animation shows.
  static ZibboMoodEnum moodOfFrame(int frame);
  static bool blinkOfFrame(int frame);

  explicit PiecePainter(ZibboSet set) : set_(set) {}
  ZibboSet set() const { return set_; }

  // A character or the skull without a face; frames add the face to a copy.
  Canvas body(ZibboTypeEnum type) const;
  void face(Canvas& body, ZibboTypeEnum type, int frame) const;
  // The whole rock, then the frames of its blast.
  std::vector<Canvas> rockFrames() const;
  Canvas rock() const;
  Canvas wildcard() const;
  Canvas joker() const;
  Canvas explosion(int frame) const;

 private:
  Canvas rockBlast(const Canvas& whole, int frame) const;
  bool classic() const { return set_ == ZibboSet::Classic; }
  ZibboSet set_;
};

}  // namespace zibbo
