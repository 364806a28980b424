/*
 * Builds each enum, its value-to-name function and its name-to-value function from a single list
 * macro, so the three cannot drift apart. A list applies whatever macro it is handed to its name
 * and value pairs; the declaring macro expands it three times, with a different helper each time.
 * The two templates at the end convert between members and stored integers, and the reverse
 * conversion relies on the generated names to reject unknown values. A member's spelling and
 * number are therefore both data: changing either changes how stored text or integers are read.
 */
#pragma once
// The shared vocabularies of the game. Member names are kept exactly as the game's saved data
// and analytics spell them; each enum has a name table generated from the same list.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zibbo {

// For the pair ZIBBO_TYPE_ROCK and 9 this yields the enumerator ZIBBO_TYPE_ROCK = 9. Values are
// written out, so reordering a list does not renumber its members.
#define ZIBBO_ENUM_MEMBER(name, value) name = value,
// E is the local alias for the enum being declared, which lets one helper serve all the lists. Two
// members with the same value would produce duplicate case labels and fail to compile.
#define ZIBBO_ENUM_CASE(name, value) \
  case E::name:                      \
    return #name;
// The match is exact and case-sensitive, tried in list order. Text that matches no member,
// including empty text, falls through to the nullopt after the expanded list.
#define ZIBBO_ENUM_PARSE(name, value) \
  if (text == #name) return E::name;

// Declares enum class `Type` with members from `LIST(X)`, plus enumName(Type) and
// enumFromName<Type>(text).
#define ZIBBO_DECLARE_ENUM(Type, Underlying, LIST)                          \
  enum class Type : Underlying { LIST(ZIBBO_ENUM_MEMBER) };                 \
  constexpr std::string_view enumName(Type v) {                             \
    using E = Type;                                                         \
    switch (v) { LIST(ZIBBO_ENUM_CASE) }                                    \
    return {};                                                              \
  }                                                                         \
  template <>                                                               \
  constexpr std::optional<Type> enumFromName<Type>(std::string_view text) { \
    using E = Type;                                                         \
    LIST(ZIBBO_ENUM_PARSE)                                                  \
    return std::nullopt;                                                    \
  }

// The primary template is only declared. It has to stand before the first use of the declaring
// macro, which specialises it for each enum; calling it for a type without a specialisation fails
// at link time or earlier.
template <typename E>
constexpr std::optional<E> enumFromName(std::string_view text);

// The closing MAX entry is one above the last real type and is itself a member, so both its name
// and the number 12 convert successfully. Code that needs a real type must rule out INVALID and
// MAX itself. A type added before MAX also means raising MAX.
#define ZIBBO_TYPE_LIST(X)   \
  X(ZIBBO_TYPE_INVALID, 0)   \
  X(ZIBBO_TYPE_SOLVI, 1)     \
  X(ZIBBO_TYPE_ORWENNA, 2)   \
  X(ZIBBO_TYPE_TOBB, 3)      \
  X(ZIBBO_TYPE_PRIKK, 4)     \
  X(ZIBBO_TYPE_WUMO, 5)      \
  X(ZIBBO_TYPE_KREL, 6)      \
  X(ZIBBO_TYPE_VERDALIE, 7)  \
  X(ZIBBO_TYPE_DULLBONE, 8)  \
  X(ZIBBO_TYPE_ROCK, 9)      \
  X(ZIBBO_TYPE_WILDCARD, 10) \
  X(ZIBBO_TYPE_JOKER, 11)    \
  X(ZIBBO_TYPE_MAX, 12)
// The list's name is passed without arguments, so it stays unexpanded until the declaring macro
// applies it to each helper.
ZIBBO_DECLARE_ENUM(ZibboTypeEnum, std::int32_t, ZIBBO_TYPE_LIST)

#define ZIBBO_MOOD_LIST(X)    \
  X(ZIBBO_MOOD_NEUTRAL, 0)    \
  X(ZIBBO_MOOD_HAPPY, 1)      \
  X(ZIBBO_MOOD_ANGRY, 2)      \
  X(ZIBBO_MOOD_WORRIED, 3)    \
  X(ZIBBO_MOOD_SAD, 4)        \
  X(ZIBBO_MOOD_SPECIAL, 5)    \
  X(ZIBBO_MOOD_ASLEEP, 6)     \
  X(ZIBBO_MOOD_VISE_ALERT, 7) \
  X(ZIBBO_MOOD_DYING, 8)      \
  X(ZIBBO_MOOD_MAX, 9)
ZIBBO_DECLARE_ENUM(ZibboMoodEnum, std::int32_t, ZIBBO_MOOD_LIST)

#define ZIBBO_STATE_LIST(X)         \
  X(ZIBBO_STATE_INVALID, 0)         \
  X(ZIBBO_STATE_IN_BOARD, 1)        \
  X(ZIBBO_STATE_FALLING, 2)         \
  X(ZIBBO_STATE_ON_DECK, 3)         \
  X(ZIBBO_STATE_IN_GUN, 4)          \
  X(ZIBBO_STATE_BEING_FIRED, 5)     \
  X(ZIBBO_STATE_EXPLODING, 6)       \
  X(ZIBBO_STATE_SHAKING, 7)         \
  X(ZIBBO_STATE_DISINTEGRATING, 8)  \
  X(ZIBBO_STATE_SPREADING, 9)       \
  X(ZIBBO_STATE_BEHIND_ON_DECK, 10) \
  X(ZIBBO_STATE_BEHIND_FIRED, 11)   \
  X(ZIBBO_STATE_ON_MINIBOARD, 12)   \
  X(ZIBBO_STATE_BEING_LOBBED, 13)
ZIBBO_DECLARE_ENUM(ZibboStateEnum, std::int32_t, ZIBBO_STATE_LIST)

#define ZIBBO_SET_LIST(X) \
  X(Classic, 0)           \
  X(New, 1)
ZIBBO_DECLARE_ENUM(ZibboSet, std::int32_t, ZIBBO_SET_LIST)

#define GAME_MODE_LIST(X) \
  X(Classic, 0)           \
  X(TimeAttack, 1)        \
  X(Puzzle, 2)            \
  X(Story, 3)             \
  X(Tutorial, 4)          \
  X(StoryQuest, 5)        \
  X(Max, 6)
ZIBBO_DECLARE_ENUM(GameModeEnum, std::int32_t, GAME_MODE_LIST)

#define DIFFICULTY_LIST(X) \
  X(Child, 0)              \
  X(Easy, 1)               \
  X(Medium, 2)             \
  X(Hard, 3)               \
  X(Evil, 4)
ZIBBO_DECLARE_ENUM(DifficultyEnum, std::int32_t, DIFFICULTY_LIST)

#define GAME_TYPE_LIST(X)      \
  X(GAME_TYPE_SINGLEPLAYER, 0) \
  X(GAME_TYPE_MULTIPLAYER, 1)  \
  X(GAME_TYPE_CHALLENGE, 2)    \
  X(GAME_TYPE_MAX, 3)
ZIBBO_DECLARE_ENUM(GameTypeEnum, std::int32_t, GAME_TYPE_LIST)

#define CONTROLS_LIST(X) \
  X(ONE_TAP, 0)          \
  X(TAP_AND_DRAG, 1)
ZIBBO_DECLARE_ENUM(Controls, std::int32_t, CONTROLS_LIST)

#define GOODIE_TYPES_LIST(X) \
  X(BOMB, 0)                 \
  X(WILDCARD, 1)             \
  X(JOKER, 2)                \
  X(DANGERBAR, 3)            \
  X(PUSHROOF, 4)             \
  X(BOMB_BOOSTER, 5)         \
  X(WILDCARD_BOOSTER, 6)     \
  X(JOKER_BOOSTER, 7)
ZIBBO_DECLARE_ENUM(GoodieTypes, std::int32_t, GOODIE_TYPES_LIST)

// The play screen's frame state (GameManager.GameState).
#define GAME_STATE_LIST(X)    \
  X(Play, 0)                  \
  X(AfterAdBeforeGameover, 1) \
  X(GameOver, 2)              \
  X(Pause, 3)                 \
  X(Nag, 4)                   \
  X(goneShopping, 5)          \
  X(HandleAd, 6)
ZIBBO_DECLARE_ENUM(GameState, std::int32_t, GAME_STATE_LIST)

// How a story chapter is shown (CinematicManager.CinematicMode): a comic page or a film.
#define CINEMATIC_MODE_LIST(X) \
  X(SpriteMode, 0)             \
  X(VideoMode, 1)
ZIBBO_DECLARE_ENUM(CinematicMode, std::int32_t, CINEMATIC_MODE_LIST)

#define NAV_BUTTON_LIST(X) \
  X(GameOfTheDay, 0)       \
  X(Arcade, 1)             \
  X(Home, 2)               \
  X(MoreGames, 3)
ZIBBO_DECLARE_ENUM(ENavButtonType, std::int32_t, NAV_BUTTON_LIST)

#define REWARDED_VIDEO_LIST(X) \
  X(REWARDED_VIDEO_LIFE, 0)    \
  X(REWARDED_VIDEO_PRE_GAME, 1)
ZIBBO_DECLARE_ENUM(RewardedVideoType, std::int32_t, REWARDED_VIDEO_LIST)

// The integer value of an enum member, as saved data stores it.
template <typename E>
constexpr std::int32_t toInt(E v) {
  return static_cast<std::int32_t>(v);
}

// An enum from a stored integer, or nothing when the value names no member.
template <typename E>
constexpr std::optional<E> enumFromInt(std::int32_t v) {
  // The underlying type is fixed, so casting any value of that type is well defined even when no
  // member has it. For ZibboTypeEnum, 13 matches no case, enumName returns empty text and the
  // result is nullopt; 9 gives ZIBBO_TYPE_ROCK.
  if (enumName(static_cast<E>(v)).empty()) return std::nullopt;
  return static_cast<E>(v);
}

}  // namespace zibbo
