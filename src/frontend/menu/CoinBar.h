#pragma once
// The coin counter of the menus' top bar: the balance, kept current by the balance's event.
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class TextRenderer;

class CoinBar : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  static CoinBar& Create(GameObject& uiParent);

  Ref<TextRenderer> creditLabel;

 private:
  void show();
  Subscription balance_;
};

}  // namespace zibbo
