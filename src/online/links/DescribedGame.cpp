/*
 * Turns the parameters of a link into a complete saved game and opens the play screen on it.
 * DescribedGame::Load checks the parameters and collects the writes in memory, and only a link
 * without a refusal reaches the stored preferences, so a bad link leaves the player's saved game
 * as it was. The small readers above it turn text into enums and decimals and report failure as an
 * empty optional, which Load answers with either a fallback or a refusal, depending on the key.
 * Afterwards mode, difficulty and set are read back from the store, and the new game is set up
 * before the scene is loaded.
 */
#include "online/links/DescribedGame.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/SeededRand.h"
#include "core/Services.h"
#include "engine/World.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/GameSetup.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"
#include "puzzles/Puzzle.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

using V = VRXUtils;
// One character per board cell. The refusal messages spell the length out as 117, so they need
// editing if the buffer size changes.
constexpr std::size_t kCells = static_cast<std::size_t>(ZibboBoard::PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES);

// Ignores case for the letters A to Z only and does not consult the locale, so names match the
// same way on every device.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// True for an empty text as well, so callers that need content check the length themselves.
bool allOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

// What the link will write, each kind in the order it was added.
struct Writes {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, std::int32_t>> ints;
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::pair<std::string, bool>> bools;
};

// Looks parameters up and remembers whether any was refused. It holds a reference, so the
// parameter map must outlive it.
class Reader {
 public:
  Reader(const LinkParameters& p) : p_(p) {}

  // Returns null only when the key is missing; an empty value still counts as given. The random
  // states below rely on that difference.
  const std::string* given(std::string_view key) const {
    auto it = p_.find(key);
    return it == p_.end() ? nullptr : &it->second;
  }
  // Present and not empty.
  const std::string* filled(std::string_view key) const {
    const std::string* v = given(key);
    return v && !v->empty() ? v : nullptr;
  }
  // Only the first refusal is logged, because valid is already false for later ones. Nothing sets
  // it back to true, so checking can go on after a failure.
  void refuse(std::string_view key, std::string_view why) {
    if (valid) log::warning("load_game: \"" + std::string(key) + "\" " + std::string(why) + "; the link is refused");
    valid = false;
  }

  bool valid = true;

 private:
  const LinkParameters& p_;
};

}  // namespace

// Accepts a number or a name in any case. Text that reads as a number is decided by enumFromInt
// alone and is not tried as a name.
template <typename E>
std::optional<E> DescribedGame::ReadEnum(std::string_view text) {
  text = V::TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  if (const auto n = V::ReadInt(text)) return enumFromInt<E>(*n);
  // Names are found by trying the values 0 to 63, with an empty name marking a value to skip. An
  // enumerator of 64 or more could be given by number but not by name.
  for (std::int32_t v = 0; v < 64; ++v) {
    const std::string_view name = enumName(static_cast<E>(v));
    if (!name.empty() && sameLetters(name, text)) return static_cast<E>(v);
  }
  return std::nullopt;
}

// The template body lives in this source file, so other files can link only to the types
// instantiated here; a further enum needs its own line.
template std::optional<ZibboSet> DescribedGame::ReadEnum<ZibboSet>(std::string_view);
template std::optional<ZibboTypeEnum> DescribedGame::ReadEnum<ZibboTypeEnum>(std::string_view);
template std::optional<DifficultyEnum> DescribedGame::ReadEnum<DifficultyEnum>(std::string_view);
template std::optional<GameModeEnum> DescribedGame::ReadEnum<GameModeEnum>(std::string_view);

// Checks the shape before converting, which keeps out exponents, "inf" and "nan". "5", "5." and
// "-.5" pass; "1e3" and "+-5" do not.
std::optional<float> DescribedGame::ReadDecimal(std::string_view text) {
  text = V::TrimBlanks(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  // Refuses "", "+" and "." alike, and so guarantees that text is not empty when its first
  // character is read below.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!allOf(whole, "0123456789") || !allOf(fraction, "0123456789")) return std::nullopt;
  // from_chars takes no '+'; the number itself never depends on the locale.
  std::string plain(text.front() == '+' ? text.substr(1) : text);
  float value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::uint32_t DescribedGame::ClockSeed(DateTime localNow) {
  const auto ticks = static_cast<std::uint64_t>(localNow.ticks());
  // Unsigned arithmetic keeps the low 32 bits. For 429497 ticks the product 4294970000 wraps to
  // 2704.
  return static_cast<std::uint32_t>(ticks * 10000u);
}

// The same seed gives the same moods. Load does not check the length of this fallback, so each
// mood must yield exactly one character.
std::string DescribedGame::RandomMoods(std::uint32_t seed) {
  SeededRand moods;
  moods.setSeed(seed);
  std::string text;
  text.reserve(kCells);
  for (std::size_t i = 0; i < kCells; ++i) text += ZibboBoard::GetStringFromMood(moods.nextIntRange(0, 5));
  return text;
}

void DescribedGame::Load(const LinkParameters& parameters, bonusCongrats* congratsPanel) {
  GameSetup::Prepare();
  Reader r(parameters);
  Writes w;
  // Read once, so the mood fallback and any replaced random state share one seed.
  const std::uint32_t clockSeed = ClockSeed(Services::get<Clock>().localNow());

  const std::string* board = r.filled("board");
  if (!board || board->size() != kCells || !allOf(*board, "0123456789:;"))
    r.refuse("board", "is not 117 piece codes");
  else
    w.texts.emplace_back("board", *board);

  const ZibboSet currentSet = GameSetup::zibboSet;
  // An absent or unreadable set is no reason to refuse; the player's current set takes its place.
  for (std::string_view key : {"zibboSetInGun", "zibboSetOnDeck", "options.zibboSet"}) {
    std::optional<ZibboSet> set;
    if (const std::string* v = r.filled(key)) set = ReadEnum<ZibboSet>(*v);
    w.ints.emplace_back(key, toInt(set.value_or(currentSet)));
  }

  struct BoardString {
    std::string_view key;
    std::string_view allowed;
    std::string fallback;
  };
  const BoardString strings[] = {
      {"boardZibboSet", "01", std::string(kCells, currentSet == ZibboSet::New ? '1' : '0')},
      {"boardZibboMood", "0123456789", RandomMoods(clockSeed)},
      {"boardStarterZibbo", "01", std::string(kCells, '1')},
  };
  for (const BoardString& s : strings) {
    // Absent or empty means the fallback, but a filled value of the wrong length or with a foreign
    // character refuses the link.
    if (const std::string* v = r.filled(s.key)) {
      if (v->size() != kCells || !allOf(*v, s.allowed))
        r.refuse(s.key, "is not 117 of its codes");
      else
        w.texts.emplace_back(s.key, *v);
    } else {
      w.texts.emplace_back(s.key, s.fallback);
    }
  }

  for (std::string_view key : {"zibboInGun", "zibboOnDeck"}) {
    std::optional<ZibboTypeEnum> type;
    if (const std::string* v = r.filled(key)) type = ReadEnum<ZibboTypeEnum>(*v);
    // No piece and the end marker are no piece the launcher can hold.
    if (!type || *type == ZibboTypeEnum::ZIBBO_TYPE_INVALID || *type == ZibboTypeEnum::ZIBBO_TYPE_MAX)
      r.refuse(key, "names no piece");
    else
      w.ints.emplace_back(key, toInt(*type));
  }

  std::optional<float> energy;
  if (const std::string* v = r.filled("energy")) energy = ReadDecimal(*v);
  // Out-of-range energy is not clamped: 1.5 becomes 0, not 1.
  w.floats.emplace_back("energy", energy && *energy >= 0.0f && *energy <= 1.0f ? *energy : 0.0f);

  std::optional<DifficultyEnum> inGameDifficulty;
  for (std::string_view key : {"options.difficulty", "options.inGameDifficulty"}) {
    std::optional<DifficultyEnum> difficulty;
    if (const std::string* v = r.filled(key)) difficulty = ReadEnum<DifficultyEnum>(*v);
    if (!difficulty) {
      r.refuse(key, "names no difficulty");
      continue;
    }
    w.ints.emplace_back(key, toInt(*difficulty));
    // The last key in the loop wins, so options.inGameDifficulty must stay second: the puzzle
    // range below depends on it.
    inGameDifficulty = difficulty;
  }

  // Zeroes the counters explicitly, so none carries over from the game saved before.
  for (std::string_view key :
       {"statZibbosUsed1", "statScore", "statStyleBonus", "statZibbosTeleported", "statZibbosReleased",
        "statTotalScore", "statMaxStyleBonus", "statZibbosUsedBonus", "statCompletionBonus", "statPreviousScore",
        "statPreviousStyleBonus", "statPreviousTotalScore", "statZibbosUsed", "statZibboUsedBonus",
        "numGamesWithoutRestarting", "GameSetup.gameOfTheDaySeed", "GameSetup.gameOfTheDaySeedIncrement",
        "gameStats.gamesWonInARow"})
    w.ints.emplace_back(key, 0);
  w.floats.emplace_back("statTimeStamp", 0.0f);
  w.bools.emplace_back("statWon", false);
  w.bools.emplace_back("GameSetup.isGameOfTheday", false);
  w.ints.emplace_back("puzzleNumber", 1);
  // Keeps an index, not a pointer, because later additions may move the vector's contents.
  const std::size_t puzzleNumberAt = w.ints.size() - 1;
  w.ints.emplace_back("storyPhase", 0);
  w.ints.emplace_back("storyStep", 0);

  std::optional<GameModeEnum> mode;
  if (const std::string* v = r.filled("options.mode")) mode = ReadEnum<GameModeEnum>(*v);
  if (!mode || *mode == GameModeEnum::Max) {
    r.refuse("options.mode", "names no mode");
  } else {
    w.ints.emplace_back("options.mode", toInt(*mode));
    // In other modes a puzzleNumber in the link is ignored and the stored value stays 1.
    if (*mode == GameModeEnum::Puzzle) {
      std::int32_t n = 0;
      // The puzzles of the in-game difficulty; without one the check above has refused already.
      const DifficultyEnum d = inGameDifficulty.value_or(DifficultyEnum::Child);
      if (!V::UpdateIntPlayerDataFromDeeplink(parameters, "puzzleNumber", n) ||
          n < Puzzle::GetStartingPuzzleNumber(d) || n >= Puzzle::GetLastPuzzleNumber(d))
        r.refuse("puzzleNumber", "is no puzzle of the difficulty");
      else
        w.ints[puzzleNumberAt].second = n;
    }
  }
  w.ints.emplace_back("options.gameType", toInt(GameTypeEnum::GAME_TYPE_SINGLEPLAYER));

  // These must be present, but an empty or unreadable value is replaced by the clock seed. The
  // cast keeps the bits, so 4294967295 is stored as -1.
  for (std::string_view key : {"boardRand", "zibboRand", "lobRand", "moodRand"}) {
    const std::string* v = r.given(key);
    if (!v) {
      r.refuse(key, "is missing");
      continue;
    }
    std::int32_t state = 0;
    if (!V::UpdateIntPlayerDataFromDeeplink(parameters, key, state)) state = static_cast<std::int32_t>(clockSeed);
    w.ints.emplace_back(key, state);
  }
  // Added last to the bools, which are written after the other kinds, so the game is marked valid
  // only once its data is in place.
  w.bools.emplace_back("saveGameValid", true);

  if (!r.valid) {
    const LinkParameters oops{{std::string(V::MESSAGE_TITLE_KEY), std::string(TITLE_INVALID)},
                              {std::string(V::MESSAGE_DESCRIPTION_KEY), std::string(TEXT_INVALID)}};
    V::drawCongratsMessage(oops, congratsPanel);
    return;
  }
  for (const auto& [key, text] : w.texts) PlayerPrefsEx::SetString(key, text);
  for (const auto& [key, number] : w.ints) PlayerPrefsEx::SetInt(key, number);
  for (const auto& [key, number] : w.floats) PlayerPrefsEx::SetFloat(key, number);
  for (const auto& [key, flag] : w.bools) PlayerPrefsEx::SetBool(key, flag);
  PlayerData::setNoGameplayManagerArray(false);
  PlayerData::Save();

  // Reads the store instead of reusing the parsed values, so the screen opens on what was really
  // written.
  const auto savedMode = enumFromInt<GameModeEnum>(PlayerPrefsEx::GetInt("options.mode"));
  const auto savedDifficulty = enumFromInt<DifficultyEnum>(PlayerPrefsEx::GetInt("options.difficulty"));
  const auto savedSet = enumFromInt<ZibboSet>(PlayerPrefsEx::GetInt("options.zibboSet"));
  if (!savedMode || !savedDifficulty || !savedSet) {
    log::error("load_game: the written game does not read back; the play screen is not opened");
    return;
  }
  // Passes options.difficulty, not the in-game difficulty that chose the puzzle range.
  GameSetup::SetupNewGame(*savedMode, *savedDifficulty, *savedSet, true, 0, 0, 0);
  AnalyticsComponent::LogNewGame(*savedMode, *savedDifficulty, *savedSet, false, nullptr);
  log::info("load_game: opening the described " + std::string(enumName(*savedMode)) + " game");
  if (World* world = World::current())
    world->LoadSceneAsync(PLAY_SCENE);
  else
    log::warning("load_game: no world to open the play screen in");
}

}  // namespace zibbo
