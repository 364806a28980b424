// Push messages as a menu takes them in: ordinary ones execute their link only when the player
// opened them and are always reported; silent ones show in the message panel as plain text
// with buttons that open only web and store pages, with a picture only from the web, and wait
// while the panel shows. Push off leaves the menu out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/UrlEscape.h"
#include "engine/DataFolder.h"
#include "engine/Scene.h"
#include "engine/Web.h"
#include "frontend/PanelWorld.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/startup/MenuEventIntake.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/links/VRXUtils.h"
#include "services/FakeHttpClient.h"
#include "services/FakeMessaging.h"
#include "support/TempDir.h"
#include "support/TextImageDecoder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

// The sender "1234" and id "m-1" are fixed because the ordinary-message test looks for exactly
// these in the report. No collapse key is set, and that test expects it reported as an empty text.
// Left at its default, opened means the message arrived while the game was running.
PushMessage message(PushMessage::Data data, bool opened = false) {
  PushMessage m;
  m.data = std::move(data);
  m.notificationOpened = opened;
  m.from = "1234";
  m.messageId = "m-1";
  return m;
}

// The two values follow different rules: the amount of 25 reaches the balance only if the message
// was opened, while the campaign is reported either way.
const std::string kCoinsLink = "https://zibbo.example/p?url_type=coins&amount=25&campaign=spring";

class PushMessagesTest : public test::PanelWorld {
 protected:
  // Members are built in the order they are declared, not as listed here, so web can take http and
  // data, and data can take the temp path. The intake is made and subscribed last, when the fake
  // services and the player data are in place.
  PushMessagesTest() : push(queue), data(temp.path()), web(http, queue, data) {
    Services::provide<Messaging>(&push);
    Services::provide<Web>(&web);
    Services::provide<ImageDecoder>(&decoder);
    PlayerData::PrepareDataStore(true);
    GameObject& screen = world->CreateObject("screen");
    congrats = &bonusCongrats::Create(screen, 0);
    rateUs = &panel->gameObject();
    intake = std::make_unique<MenuEventIntake>(screen.AddComponent<Component>(), saved, congrats, rateUs);
    intake->subscribePush();
  }
  ~PushMessagesTest() override {
    // The intake goes first, while the messaging service it subscribed to is still provided.
    // Waiting for web before clearing the queue matters too: a download ending later could
    // otherwise leave a callback behind in a queue already emptied.
    intake.reset();
    web.waitIdle();
    queue.clear();
    Services::provide<Messaging>(nullptr);
    Services::provide<Web>(nullptr);
    Services::provide<ImageDecoder>(nullptr);
  }

  // Delivered, and frames until its picture, if any, has been taken in.
  void receive(PushMessage m) {
    push.deliverMessage(std::move(m));
    pump();
    // A picture needs several turns: waitIdle() lets the background download end, pump() hands its
    // result to the main thread, and step() runs a frame. Three rounds leave room for a stage that
    // starts another; a message without a picture passes through them unchanged.
    for (int i = 0; i < 3; ++i) {
      web.waitIdle();
      pump();
      step();
    }
  }

  // Looks at the latest push_action alone. A missing event or parameter gives nullopt, which
  // differs from a parameter reported as "", so comparing with "" also proves that the parameter
  // was sent. A parameter holding something other than a string makes std::get throw.
  std::optional<std::string> reported(const std::string& parameter) const {
    const auto event = analytics.lastEvent("push_action");
    if (!event) return std::nullopt;
    for (const auto& p : event->parameters)
      if (p.name == parameter) return std::get<std::string>(p.value);
    return std::nullopt;
  }

  UiButton* fixed(int i) const { return (i == 1 ? panel->Button1 : panel->Button2).get(); }

  FakeMessaging push;
  test::TempDir temp;
  DataFolder data;
  FakeHttpClient http;
  test::TextImageDecoder decoder;
  Web web;
  Ref<bonusCongrats> congrats;
  Ref<GameObject> rateUs;
  // Declared before the intake, which works on this same stack, so that it is destroyed after it.
  // The tests read waiting messages straight from here.
  MenuEventIntake::SavedMessages saved;
  std::unique_ptr<MenuEventIntake> intake;
};

TEST_F(PushMessagesTest, OrdinaryMessagesRunTheirLinkOnlyWhenOpened) {
  // This link travels inside another link's target_url. It is percent-encoded there so that its
  // own '&' signs do not split it: unencoded, productid and productcount would become parameters
  // of the outer link.
  const std::string bombs = "https://zibbo.example/g?url_type=goodies&productid=bomb&productcount=3";
  struct Case {
    const char* what;
    PushMessage::Data data;
    bool opened;
    // Expected changes, not balances.
    std::int32_t coins, bombs;
    const char* campaign;
  };
  const std::vector<Case> cases = {
      {"a coins link, opened", {{"deeplink", kCoinsLink}}, true, 25, 0, "spring"},
      {"the same, received in the game", {{"deeplink", kCoinsLink}}, false, 0, 0, "spring"},
      {"only a target_url, opened",
       {{"deeplink", "https://zibbo.example/p?target_url=" + UrlEscape::percentEncode(bombs)}},
       true,
       0,
       3,
       ""},
      {"silent '0' is ordinary", {{"silent", "0"}, {"deeplink", kCoinsLink}}, true, 25, 0, "spring"},
      {"no link at all", {{"title", "Hello"}}, true, 0, 0, ""},
      {"a link without a query", {{"deeplink", "not a link"}}, true, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Balances carry over from case to case, so each is measured as a difference: the first case
    // brings the coins to 25, and the "silent '0'" case takes them from 25 to 50, again a change
    // of 25.
    const std::int32_t coins = PlayerData::CoinBalance(), bombsBefore = PlayerData::BombBalance();
    const std::size_t reports = analytics.eventCount("push_action");
    receive(message(c.data, c.opened));
    EXPECT_EQ(PlayerData::CoinBalance() - coins, c.coins);
    EXPECT_EQ(PlayerData::BombBalance() - bombsBefore, c.bombs);
    EXPECT_EQ(analytics.eventCount("push_action"), reports + 1);
    EXPECT_EQ(reported("campaign_tag"), c.campaign);
    EXPECT_EQ(reported("notification_opened"), c.opened ? "True" : "False");
    EXPECT_EQ(reported("from"), "1234");
    EXPECT_EQ(reported("collapse_key"), "");
    EXPECT_EQ(reported("message_id"), "m-1");
    EXPECT_FALSE(shown()) << "an ordinary message never opens the message panel";
  }
}

TEST_F(PushMessagesTest, ASilentMessageShowsPlainWithTheDefaultsOfItsButtons) {
  // No button1URL, description or picture is given, so the message relies on defaults: the button
  // leads to the follow page, and the parts without content stay hidden. The second button has no
  // text and is hidden as well.
  receive(message({{"silent", "1"}, {"title", "<b>News</b>"}, {"button1Text", "Follow"}}));
  ASSERT_TRUE(shown());
  // The tags must appear as typed. Checking the text alone would not show this, as the same string
  // with rich text on would be drawn in bold.
  EXPECT_EQ(panel->rateUsMessageTitle->text(), "<b>News</b>");
  EXPECT_FALSE(panel->rateUsMessageTitle->richText());
  EXPECT_FALSE(panel->rateUsMessageDescription->gameObject().activeSelf());
  EXPECT_FALSE(panel->rateUsMessageImage->gameObject().activeSelf());
  ASSERT_TRUE(fixed(1)->gameObject().activeSelf());
  EXPECT_FALSE(fixed(2)->gameObject().activeSelf());
  EXPECT_EQ(PanelParts::labelOf(*fixed(1))->color(), *RateUsMessage::hexToColor("127835FF"));
  EXPECT_EQ(PanelParts::backgroundOf(*fixed(1))->sprite(), panel->YellowSprite);
  fixed(1)->Press();
  EXPECT_EQ(opener.opened(), std::vector<std::string>{std::string(VRXUtils::DEFAULT_FOLLOW_PAGE)});
  EXPECT_EQ(analytics.eventCount("push_action"), 0u) << "silent messages are not reported";

  // The follow page is a setting.
  Settings settings;
  ASSERT_TRUE(settings.loadFromText(R"({"followPage": "https://social.example/zibbo"})"));
  // Installed for the rest of the scope, after the intake was built, so the follow page has to be
  // looked up when it is needed and not kept from the start.
  ScopedService<Settings> set(&settings);
  // Without hiding the panel, the second message would be put aside in saved and the button would
  // still belong to the first.
  panel->hiderateUsMessagePanel();
  receive(message({{"silent", "1"}, {"title", "Again"}, {"button1Text", "Follow"}}));
  fixed(1)->Press();
  EXPECT_EQ(opener.opened().back(), "https://social.example/zibbo");
}

TEST_F(PushMessagesTest, SilentButtonsOpenOnlyWebAndStorePages) {
  struct Case {
    const char* url;
    std::optional<std::string> opens;
  };
  const std::vector<Case> cases = {
      {"mailto:a@b.example", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"https://zibbo.example/news", "https://zibbo.example/news"},
      {"market://details?id=com.example.zibbo", "https://play.google.com/store/apps/details?id=com.example.zibbo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Opened pages pile up in the opener, so they are cleared for each case. Both buttons carry
    // the same address, hence two identical entries for an accepted one and an empty list for a
    // refused one.
    opener.clearOpened();
    panel->hiderateUsMessagePanel();
    receive(message({{"silent", "1"},
                     {"title", "T"},
                     {"button1Text", "Go"},
                     {"button2Text", "Also"},
                     {"button1URL", c.url},
                     {"button2URL", c.url},
                     {"button2BGColor", "red"}}));
    ASSERT_TRUE(shown());
    // The colour word "red" picks a ready-made sprite for the background; it does not tint the
    // default yellow one.
    EXPECT_EQ(PanelParts::backgroundOf(*fixed(2))->sprite(), panel->RedSprite);
    fixed(1)->Press();
    fixed(2)->Press();
    if (c.opens)
      EXPECT_EQ(opener.opened(), (std::vector<std::string>{*c.opens, *c.opens}));
    else
      EXPECT_TRUE(opener.opened().empty());
  }
}

TEST_F(PushMessagesTest, ASilentMessageBringsItsPictureOrWaitsWhileThePanelShows) {
  // The test decoder reads the size from the body text, so "8x5" becomes a sprite 8 wide.
  http.respond("https://cdn.example/news.png", FakeHttpClient::answer("8x5"));
  receive(message({{"silent", "1"}, {"title", "Picture"}, {"imageURL", "https://cdn.example/news.png"}}));
  ASSERT_TRUE(shown());
  ASSERT_TRUE(panel->rateUsMessageImage->gameObject().activeSelf());
  ASSERT_NE(panel->rateUsMessageImage->sprite(), nullptr);
  EXPECT_EQ(panel->rateUsMessageImage->sprite()->width(), 8);
  EXPECT_EQ(panel->rateUsMessageImage->sprite()->pivot(), (Vec2{0, 0}));

  // The panel is showing: the next one waits for the menu, the first stays.
  receive(message({{"silent", "1"}, {"title", "Later"}}));
  EXPECT_EQ(panel->rateUsMessageTitle->text(), "Picture");
  // The message put aside keeps its data and its sender, so it can be taken in later as if it had
  // just arrived.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(*saved.top().e.value("title"), "Later");
  EXPECT_EQ(saved.top().sender, &push);
}

// A picture comes only from the web, within Web's limits; anything else shows the message
// without one.
TEST_F(PushMessagesTest, APictureThatCannotBeHadLeavesTheMessageWithoutOne) {
  // Two ways to fail after a request was made: the server answers 404, or it answers well but the
  // body does not decode. The other three addresses must fail before a request.
  http.respond("https://cdn.example/gone.png", FakeHttpClient::answer("", 404));
  http.respond("https://cdn.example/text.png", FakeHttpClient::answer("not a picture"));
  const std::vector<std::string> addresses = {"https://cdn.example/gone.png", "https://cdn.example/text.png",
                                              "file:///etc/passwd", "ftp://cdn.example/a.png", "cdn.example/a.png"};
  for (const std::string& url : addresses) {
    SCOPED_TRACE(url);
    panel->hiderateUsMessagePanel();
    // Counted per address, because the two https addresses do send requests and the total keeps
    // growing.
    const std::size_t requests = http.requestCount();
    receive(message({{"silent", "1"}, {"title", "No picture"}, {"imageURL", url}}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel->rateUsMessageTitle->text(), "No picture");
    EXPECT_FALSE(panel->rateUsMessageImage->gameObject().activeSelf());
    if (!url.starts_with("https://")) {
      EXPECT_EQ(http.requestCount(), requests) << "asked for all the same";
    }
  }
}

TEST_F(PushMessagesTest, PushOffLeavesTheMenuOut) {
  // Switched off while the menu is up: messages are ignored.
  PlayerData::setFcmActivated(false);
  // Opened, so with push on it would add 25 coins and be reported. The silent message after it
  // would open the panel.
  receive(message({{"deeplink", kCoinsLink}}, true));
  receive(message({{"silent", "1"}, {"title", "T"}, {"button1Text", "Go"}}));
  EXPECT_EQ(PlayerData::CoinBalance(), 0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(analytics.eventCount("push_action"), 0u);
  // Off when a menu subscribes: it takes nothing in at all.
  intake->unSubscribe();
  intake->subscribePush();
  EXPECT_EQ(push.messageReceivedHandlerCount(), 0u);
  EXPECT_EQ(push.tokenReceivedHandlerCount(), 0u);
}

}  // namespace
}  // namespace zibbo
