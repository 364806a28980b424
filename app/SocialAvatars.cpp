/*
 * Goes through the default picture files in order and paints those not yet on disk, the file's
 * index choosing the painting.
 */
#include "SocialAvatars.h"

#include <filesystem>
#include <system_error>

#include "art/AvatarPainter.h"
#include "core/Log.h"
#include "engine/DataFolder.h"
#include "engine/sdl/SdlImageIo.h"
#include "services/LocalSocialNetwork.h"

namespace zibbo {

bool SocialAvatars::writeMissing(const DataFolder& dataFolder) {
  bool ok = true;
  const auto files = LocalSocialNetwork::defaultPictureFiles();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto path = dataFolder.path() / files[i];
    std::error_code ec;
    // An error while looking counts as missing, so the picture is painted and a failed save
    // reports the trouble; the rest are still tried.
    if (std::filesystem::exists(path, ec)) continue;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!SdlImageIo::savePng(path.string(), AvatarPainter::paint(static_cast<int>(i)).toImage())) {
      log::warning("social stand-in: the default picture " + path.string() + " could not be written");
      ok = false;
    }
  }
  return ok;
}

}  // namespace zibbo
