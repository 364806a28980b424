/*
 * Reserves places for the frames of twelve animations in three atlases, has parallel jobs paint
 * them, and assembles the finished pictures into one sheet. frames_ links the steps: schedule
 * fills it and hands each job a copy of its places, the jobs write canvases into those entries,
 * and finish reads it again to collect the sprites. The order is schedule, allocate, run the jobs,
 * finish, as build does; a second schedule on the same builder would append more places to the
 * same lists.
 */
#include "art/PieceSheetBuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "art/PiecePainter.h"

namespace zibbo {

namespace {

using T = ZibboTypeEnum;
// Kept in animation index order: a piece's name stands at its type minus one, the explosion's at
// kExplosionAnimation.
constexpr std::array<const char*, PieceSheetBuilder::kAnimationCount> kNames{
    "solvi",    "orwenna",  "tobb", "prikk",    "wumo",  "krel",
    "verdalie", "dullbone", "rock", "wildcard", "joker", "explosion"};
constexpr int kFrames = PiecePainter::kFramesPerType;
constexpr int kSlot = PiecePainter::kCell + 2;
// Types 1-4, types 5-8, and the rock, wildcard, joker and explosion: a row of frames each.
constexpr int kTypesPerAtlas = 4;
// Animations 0-3 give atlas 0, 4-7 atlas 1 and 8-11 atlas 2.
int atlasOf(int animation) { return std::min(animation / kTypesPerAtlas, 2); }

}  // namespace

const char* PieceSheetBuilder::animationName(int index) {
  if (index < 0 || index >= kAnimationCount) throw std::logic_error("PieceSheetBuilder:animationName");
  return kNames[static_cast<std::size_t>(index)];
}

PieceSheetBuilder::PieceSheetBuilder(ZibboSet set)
    : set_(set),
      atlases_{Atlas(kSlot * kFrames, kSlot * kTypesPerAtlas), Atlas(kSlot * kFrames, kSlot * kTypesPerAtlas),
               Atlas(kSlot * kFrames, kSlot * kTypesPerAtlas)},
      frames_(kAnimationCount) {}

void PieceSheetBuilder::allocate() {
  for (Atlas& a : atlases_) a.allocate();
}

void PieceSheetBuilder::schedule(ParallelJobs& jobs) {
  const float ppu = PiecePainter::pixelsPerUnit();
  const int cell = PiecePainter::kCell;
  // The list is returned by value. Jobs capture that copy, so the padding added to frames_ further
  // down never changes what a job reads.
  auto reserve = [&](int animation, int count) {
    std::vector<Place>& list = frames_[static_cast<std::size_t>(animation)];
    const int a = atlasOf(animation);
    for (int i = 0; i < count; ++i) list.push_back({a, atlases_[static_cast<std::size_t>(a)].reserve(cell, cell, ppu)});
    return list;
  };
  const auto write = [this](const Place& place, const Canvas& canvas) {
    atlases_[static_cast<std::size_t>(place.atlas)].write(place.entry, canvas);
  };
  const PiecePainter painter(set_);
  for (int type = 1; type <= 8; ++type) {
    const std::vector<Place> places = reserve(type - 1, kFrames);
    jobs.add([write, painter, type, places] {
      const auto t = static_cast<T>(type);
      // The body is painted once per type; each frame then starts from a fresh copy, or its face
      // would land on top of the one before.
      const Canvas body = painter.body(t);
      Canvas scratch;
      for (int f = 0; f < kFrames; ++f) {
        scratch = body;
        painter.face(scratch, t, f);
        write(places[static_cast<std::size_t>(f)], scratch);
      }
    });
  }
  const std::vector<Place> rock = reserve(static_cast<int>(T::ZIBBO_TYPE_ROCK) - 1, PiecePainter::kRockBlastFrames);
  jobs.add([write, painter, rock] {
    std::size_t i = 0;
    for (const Canvas& c : painter.rockFrames()) write(rock[i++], c);
  });
  const std::vector<Place> wildcard = reserve(static_cast<int>(T::ZIBBO_TYPE_WILDCARD) - 1, 1);
  const std::vector<Place> joker = reserve(static_cast<int>(T::ZIBBO_TYPE_JOKER) - 1, 1);
  const std::vector<Place> explosion = reserve(kExplosionAnimation, PiecePainter::kExplosionFrames);
  jobs.add([write, painter, wildcard, joker, explosion] {
    write(wildcard[0], painter.wildcard());
    write(joker[0], painter.joker());
    for (int f = 0; f < PiecePainter::kExplosionFrames; ++f)
      write(explosion[static_cast<std::size_t>(f)], painter.explosion(f));
  });
  // Magic pieces show fixed frames whatever the mood; the rest of their animation repeats
  // frame 0 so that any frame a piece asks for exists.
  for (T t : {T::ZIBBO_TYPE_ROCK, T::ZIBBO_TYPE_WILDCARD, T::ZIBBO_TYPE_JOKER}) {
    // front() needs a place in the list, so this runs after the reserve calls. The wildcard, for
    // one, has a single place and gets 13 copies of it, which take no further atlas space. The
    // explosion is not padded and keeps its five frames.
    std::vector<Place>& list = frames_[static_cast<std::size_t>(t) - 1];
    while (list.size() < static_cast<std::size_t>(kFrames)) list.push_back(list.front());
  }
}

std::shared_ptr<const SpriteSheet> PieceSheetBuilder::finish() {
  // Comes first, because the sprites below are taken from the built atlases.
  for (Atlas& a : atlases_) a.build();
  auto sheet = std::make_shared<SpriteSheet>();
  for (int a = 0; a < kAnimationCount; ++a) {
    SpriteAnimation anim;
    anim.name = kNames[static_cast<std::size_t>(a)];
    // The piece picks its frame every draw; the animation itself stands still.
    anim.fps = 0.0f;
    anim.loop = false;
    for (const Place& p : frames_[static_cast<std::size_t>(a)])
      anim.frames.push_back(atlases_[static_cast<std::size_t>(p.atlas)].sprite(p.entry));
    sheet->add(std::move(anim));
  }
  return sheet;
}

std::shared_ptr<const SpriteSheet> PieceSheetBuilder::build(ZibboSet set, unsigned threads) {
  PieceSheetBuilder builder(set);
  ParallelJobs jobs;
  builder.schedule(jobs);
  builder.allocate();
  jobs.run(threads);
  return builder.finish();
}

}  // namespace zibbo
