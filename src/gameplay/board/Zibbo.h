#pragma once
// One piece: a component on its own object. It keeps its cell, motion, face and life-cycle
// state, steps itself each frame and writes what a renderer reads (position, z, scale,
// rotation, animation index and frame).
#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameManagerInterface;
class GameObject;
class GameplayManager;
class ZibboBoard;

class Zibbo : public Component {
 public:
  static constexpr float ZIBBO_FALL_VELOCITY = -0.03f;
  static constexpr float ZIBBO_FALL_ACCELERATION = -0.005f;
  static constexpr float DISINTEGRATION_TIME = 0.4f;
  static constexpr std::int32_t TOTAL_DISINTEGRATION_FRAMES = 4;
  static constexpr float SPREADING_TIME = 0.2f;
  static constexpr float TIME_BETWEEN_BLINKS_MIN = 4.0f;
  static constexpr float TIME_BETWEEN_BLINKS_MAX = 20.0f;
  static constexpr float TIME_OF_BLINK_MIN = 0.15f;
  static constexpr float TIME_OF_BLINK_MAX = 0.25f;
  static constexpr float DOUBLE_BLINK_PERCENT = 0.15f;
  static constexpr float DOUBLE_BLINK_TIME = 0.15f;
  static constexpr float NEXT_TO_FIRE_SCALE = 0.7f;
  static constexpr float ON_DECK_SCALE = 0.9f;
  // Sprite animation of the explosion; a type's animation is type - 1.
  static constexpr std::int32_t EXPLOSION_ANIMATION = 11;

  static constexpr std::array<std::int32_t, 4> onDeckFrames{12, 13, 13, 3};
  // Frame of each mood, NEUTRAL to DYING; a blinking face shows the next frame.
  static constexpr std::array<std::int32_t, 9> moodFrames{0, 2, 3, 5, 7, 11, 9, 10, 12};

  // The walls of the playfield, written by the play screen.
  static float leftEdge;
  static float rightEdge;
  static float topEdge;
  static float bottomEdge;

  void InitZibbo(ZibboTypeEnum typeIn, ZibboMoodEnum moodIn, ZibboSet zibboSetIn, ZibboStateEnum stateIn,
                 std::int32_t rowIn, std::int32_t colIn, GameManagerInterface* gameManagerIn,
                 GameplayManager* gameplayManagerIn);
  void UpdateZibbo(float deltaTime);
  void draw();
  // Destroys the piece's object; the caller clears the cell.
  void Destroy();

  void setVelocity(float xVelIn, float yVelIn);
  void setState(ZibboStateEnum stateIn);
  void setRandomNewMood();
  bool isMagic() const { return IsMagic(type); }
  static bool IsMagic(ZibboTypeEnum t) {
    return t == ZibboTypeEnum::ZIBBO_TYPE_ROCK || t == ZibboTypeEnum::ZIBBO_TYPE_WILDCARD ||
           t == ZibboTypeEnum::ZIBBO_TYPE_JOKER;
  }
  bool getSleeping() const { return mood == ZibboMoodEnum::ZIBBO_MOOD_ASLEEP; }
  bool isNeighbor(const Zibbo& other) const;

  // What the renderer reads besides the transform.
  std::int32_t animationIndex() const { return animationIndex_; }
  std::int32_t animationFrame() const { return animationFrame_; }

  ZibboStateEnum state = ZibboStateEnum::ZIBBO_STATE_INVALID;
  ZibboTypeEnum type = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
  ZibboMoodEnum mood = ZibboMoodEnum::ZIBBO_MOOD_NEUTRAL;
  bool moodLocked = false;
  std::int32_t row = 0;
  std::int32_t col = 0;
  float xPos = 0, yPos = 0;
  float xVel = 0, yVel = 0, xAcc = 0, yAcc = 0;
  float rotAngle = 0, rotVel = 0;
  bool connected = false;
  bool starterZibbo = false;
  bool starterNodeVisited = false;
  float disintegratingTime = 0;
  std::int32_t spreadingID = 0;
  float spreadingTime = 0;
  bool blinking = false;
  float timeOfNextBlink = 0, blinkTimeToStop = 0, timer = 0;
  ZibboSet zibboSet = ZibboSet::Classic;
  bool wakeUpNextFrame = false;
  std::int32_t numBanks = 0;
  // Index of this piece's group in the playfield's group list, valid until the next rebuild;
  // -1 for none.
  std::int32_t group = -1;
  GameManagerInterface* gameManager = nullptr;
  GameplayManager* gameplayManager = nullptr;
  ZibboBoard* zibboBoard = nullptr;
  // The art-set sprite object under the piece.
  Ref<GameObject> sprite;

 private:
  void stepInBoard();
  void stepFalling(float s);
  void stepBeingFired(float s);
  void leaveCell();
  void handOverMagicToGun();

  std::int32_t animationIndex_ = 0;
  std::int32_t animationFrame_ = 0;
};

}  // namespace zibbo
