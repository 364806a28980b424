#pragma once
// DejaVu Sans (regular and bold) through SDL_ttf. A few faces of each weight stay open and are
// set to the pixel size asked for (each open face costs a few hundred KB of tables, and a screen
// asks for dozens of sizes). Measures text in pixels for layout; when a font file cannot be
// opened, text measures by an estimate and draws nothing (logged once).
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TextMeasurer.h"

namespace zibbo {

class SdlFontCache : public TextMeasurer {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  explicit SdlFontCache(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
  ~SdlFontCache() override;
  SdlFontCache(const SdlFontCache&) = delete;
  SdlFontCache& operator=(const SdlFontCache&) = delete;

  // The size text of `size` pixels is drawn at.
  static int pixelSizeFor(float size);
  // Faces kept open of each weight.
  static constexpr std::size_t kFacesPerWeight = 2;

  // At that size until the next call; none when the file cannot be opened.
  TTF_Font* font(int pixelSize, bool bold) const;
  std::size_t openCount() const { return faces_[0].size() + faces_[1].size(); }

  float width(std::string_view utf8, float size, bool bold) const override;
  float ascent(float size, bool bold) const override;
  float lineHeight(float size, bool bold) const override;

 private:
  struct Open {
    TTF_Font* font;
    int pixelSize;
    std::uint64_t lastUse;
  };
  // A font file mapped once for all its sizes: glyphs are read from memory, not by a seek and
  // a read of the file each.
  struct Mapped {
    void* data = nullptr;
    std::size_t size = 0;
  };
  const Mapped& mapped(int which) const;

  std::string paths_[2];
  mutable Mapped files_[2];
  mutable bool mapTried_[2] = {false, false};
  bool started_ = false;
  mutable bool failed_[2] = {false, false};
  mutable std::vector<Open> faces_[2];  // regular, bold
  mutable std::uint64_t uses_ = 0;
  mutable std::string scratch_;
};

}  // namespace zibbo
