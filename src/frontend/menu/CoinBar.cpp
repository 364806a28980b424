/*
 * Builds the coin pill and keeps its label equal to the inventory's balance. Awake subscribes to
 * the balance event, each event makes the label read the balance again, and OnDestroy ends the
 * subscription.
 */
#include "frontend/menu/CoinBar.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "frontend/panels/PanelParts.h"
#include "profile/GameInventory.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

void CoinBar::Awake() {
  balance_ = GameInventory::onCurrencyBalanceChangedEvent.subscribe([self = Ref<CoinBar>(this)](std::int32_t) {
    if (CoinBar* bar = self.get()) bar->show();
  });
  show();
}

// The balance read again, which the event's value equals.
void CoinBar::show() {
  if (TextRenderer* label = creditLabel.get()) label->setText(std::to_string(GameInventory::currencyBalance()));
}

void CoinBar::OnDestroy() { balance_.unsubscribe(); }

CoinBar& CoinBar::Create(GameObject& uiParent) {
  UiImage& pill = UiBuilder::Fill(uiParent, "CoinBar", Color{0, 0, 0, 0.35f});
  pill.setSprite(UiSkin::roundedRect());
  pill.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.4f);
  GameObject& o = pill.gameObject();
  UiImage& coin = PanelParts::icon(o, "coin", "Icons/coin");
  coin.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {30, 0}, {74, 74});
  UiText& label = UiBuilder::Text(o, "creditLabel", "0", 32, Color::white());
  label.setBold(true);
  label.setWrap(false);
  label.setShrinkToFit(20);
  // The coin is 74 wide and centred at x = 30, so it ends at 67; the left inset of 70 keeps the
  // number clear of it.
  label.gameObject().GetComponent<RectTransform>()->stretch(70, 0, 16, 0);
  auto& bar = o.AddComponent<CoinBar>();
  bar.creditLabel = &label;
  // Awake can run inside AddComponent, while creditLabel is still empty, so the label is filled
  // here once it is set.
  bar.show();
  return bar;
}

}  // namespace zibbo
