#pragma once
// The desktop stand-ins a test runs the daily leaderboard over: the local social network and
// realtime database in a temporary data folder that holds the default avatars, and the engine's
// web requests reading that folder. They take the fakes' places while they live; the test's
// world must go before them, since its scene's routines and handlers use them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "SocialAvatars.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/ImageDecoder.h"
#include "engine/Web.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "services/FakeHttpClient.h"
#include "services/LocalRealtimeDatabase.h"
#include "services/LocalSocialNetwork.h"
#include "support/TempDir.h"

namespace zibbo::test {

class StandIns {
 public:
  explicit StandIns(MainThreadQueue& queue)
      : folder(dir.path()),
        social(dir.path(), queue),
        database(dir / "cloud.sqlite", queue, LocalRealtimeDatabase::Options{true, std::chrono::milliseconds(0)}),
        web(std::make_unique<Web>(http, queue, folder)) {
    EXPECT_TRUE(SocialAvatars::writeMissing(folder));
    database.setSignedInUserId("cloud-user-1");
    Services::provide<DataFolder>(&folder);
    Services::provide<SocialNetwork>(&social);
    Services::provide<RealtimeDatabase>(&database);
    Services::provide<ImageDecoder>(&decoder);
    Services::provide<Web>(web.get());
  }

  ~StandIns() {
    web.reset();
    Services::provide<Web>(nullptr);
    Services::provide<ImageDecoder>(nullptr);
    Services::provide<DataFolder>(nullptr);
  }

  // Until the stand-ins' workers and the web requests have nothing left to do.
  void waitIdle() {
    social.waitForIdle();
    database.waitForIdle();
    web->waitIdle();
  }

  TempDir dir;
  DataFolder folder;
  LocalSocialNetwork social;
  LocalRealtimeDatabase database;
  FakeHttpClient http;
  SdlImageDecoder decoder;
  std::unique_ptr<Web> web;
};

}  // namespace zibbo::test
