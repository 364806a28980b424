/*
 * Builds the name entry panel and keeps the typed name in the text of its gold label, with no
 * second copy. A key press arrives through the static OnKeySelected, is handed to the live
 * instance in gIns and rewrites that label. Opening the panel starts a new entry, so the name has
 * to be read after the keys and before the next opening; closing the panel leaves it readable.
 * With no live instance the static calls do nothing, or answer with a default.
 */
#include "online/scores/HighscoreEntryManager.h"

#include <array>
#include <utility>

#include "art/Palette.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "online/scores/KeyEntry.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

Ref<HighscoreEntryManager> gIns;
const ResetHooks::Registrar reset("HighscoreEntryManager", [] { gIns = nullptr; });

const Color kInk = Color::fromRgba8(58, 40, 96);
constexpr Vec2 kPanelSize{6.1f, 6.9f};
constexpr float kKeyPitch = 0.56f;
constexpr Vec2 kKeySize{0.5f, 0.58f};

// The keyboard's rows; BACK closes the last letter row and SPACE has a row of its own. No
// "|": the saved names are kept in lists joined by it.
constexpr std::array<std::string_view, 4> kRows{"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// The value travels in the object's name, where KeyEntry reads it back; the caption is only drawn.
// That is how BACK can show a symbol and still type "BACK".
void key(GameObject& keyboard, std::string_view value, std::string caption, Vec2 size, Vec2 at) {
  SpriteButton& b = SpriteButton::Create(keyboard, std::string(1, KeyEntry::kPrefix) + std::string(value),
                                         std::move(caption), "button blue", size);
  b.transform().setLocalPosition({at.x, at.y, 0});
  b.setPlaysClickSound(true);
  if (SpriteText* text = b.label()) text->setRichText(false);
  b.gameObject().AddComponent<KeyEntry>();
}

}  // namespace

HighscoreEntryManager* HighscoreEntryManager::ins() { return gIns.get(); }

bool HighscoreEntryManager::IsShowing() {
  const HighscoreEntryManager* self = ins();
  return self && self->showing;
}

void HighscoreEntryManager::ShowHighscoreEntry() {
  HighscoreEntryManager* self = ins();
  if (!self) return;
  self->showing = true;
  if (SlidingPanel* panel = self->panelHighscoreEntry.get()) panel->BringIn();
  // The label's text is left alone here; the cleared flag makes the next key start from an empty
  // name.
  self->nameEntered = false;
}

void HighscoreEntryManager::Dismiss() {
  HighscoreEntryManager* self = ins();
  if (!self) return;
  if (SlidingPanel* panel = self->panelHighscoreEntry.get()) panel->Dismiss();
  self->showing = false;
}

// A name emptied with BACK counts as entered, so the result can be an empty string and not the
// default.
std::string HighscoreEntryManager::GetLastEnteredName() {
  const HighscoreEntryManager* self = ins();
  const TextRenderer* text = self ? self->highscoreName.get() : nullptr;
  if (!self || !self->nameEntered || !text) return std::string(kDefaultName);
  return text->text();
}

void HighscoreEntryManager::OnKeySelected(std::string_view val) {
  if (HighscoreEntryManager* self = ins()) self->keySelected(val);
}

void HighscoreEntryManager::keySelected(std::string_view val) {
  TextRenderer* text = highscoreName.get();
  if (!text) return;
  // Before the first key the label holds the default or an earlier name, which must not be added
  // to. BACK as the first key therefore leaves an empty name.
  std::string name = nameEntered ? text->text() : std::string();
  nameEntered = true;
  if (val == "BACK") {
    // Removes one byte, which is one character because the keyboard types only ASCII.
    if (!name.empty()) name.pop_back();
  } else if (name.size() < kMaxNameLength) {
    // The length is tested before adding, so the limit holds because each key adds a single
    // character: at 9 one more fits, at 10 the key is ignored.
    name += val == "SPACE" ? std::string_view(" ") : val;
  }
  text->setText(std::move(name));
}

void HighscoreEntryManager::Awake() { gIns = this; }

void HighscoreEntryManager::Start() {
  // Handles already filled by Create are kept; the searches serve a component set up without it.
  if (!highscoreName)
    if (GameObject* o = gameObject().Find(kNameObject)) highscoreName = o->GetComponent<TextRenderer>();
  if (!panelHighscoreEntry) panelHighscoreEntry = GetComponent<SlidingPanel>();
  // The panel starts out of view. An entry opened before Start runs would be closed again here.
  if (SlidingPanel* panel = panelHighscoreEntry.get()) panel->DismissImmediate();
  showing = false;
}

void HighscoreEntryManager::OnDestroy() {
  // Another instance may have taken over in its Awake; only the registered one may clear the
  // handle.
  if (gIns.get() == this) gIns = nullptr;
}

HighscoreEntryManager& HighscoreEntryManager::Create(GameObject& parent, Vec3 home, int baseOrder,
                                                     std::function<void()> onConfirm) {
  SlidingPanel& panel =
      SlidingPanel::Create(parent, kPanelName, home, kPanelSize, "panel yellow", {0, -11, 0}, baseOrder);
  GameObject& p = panel.gameObject();
  SpriteText::Create(p, "title", "New High Score!", 0.5f, kInk, {0, 2.85f});
  SpriteText::Create(p, "prompt", "Type your name", 0.28f, Palette::mix(kInk, Color::white(), 0.3f), {0, 2.3f});

  GameObject& field = p.CreateChild("name field");
  field.transform().setLocalPosition({0, 1.62f, 0});
  auto& plate = field.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.1f, 0.05f, 0.22f, 0.9f});
  plate.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  plate.setSize({4.6f, 0.78f});
  SpriteText& name =
      SpriteText::Create(field, kNameObject, std::string(kDefaultName), 0.42f, Palette::gold(), {0, 0.02f});
  // Typed by the player: shown as typed.
  name.setRichText(false);

  GameObject& keyboard = p.CreateChild("keyboard");
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const std::string_view row = kRows[r];
    // Rows are 0.56 * 1.12, about 0.63, apart: 0.7, 0.07, -0.55 and -1.18.
    const float y = 0.7f - kKeyPitch * 1.12f * static_cast<float>(r);
    // The last row carries BACK on its right, so the letters sit a little left.
    const float width = static_cast<float>(row.size()) + (r + 1 == kRows.size() ? 2.2f : 0.0f);
    // Centre of the first key, so that the row is centred on x = 0. Ten keys run from -2.52 to
    // 2.52. The last row counts as 7 + 2.2 = 9.2 keys and starts at -2.30, which puts BACK at
    // 1.96.
    const float left = -kKeyPitch * (width - 1) * 0.5f;
    for (std::size_t c = 0; c < row.size(); ++c)
      key(keyboard, row.substr(c, 1), std::string(row.substr(c, 1)), kKeySize,
          {left + kKeyPitch * static_cast<float>(c), y});
    if (r + 1 == kRows.size())
      key(keyboard, "BACK", "\xE2\x8C\xAB", {1.1f, kKeySize.y},
          {left + kKeyPitch * (static_cast<float>(row.size()) + 0.6f), y});
  }
  // Factor 4 places SPACE one step below the four rows, at about -1.81.
  key(keyboard, "SPACE", "space", {3.3f, kKeySize.y}, {0, 0.7f - kKeyPitch * 1.12f * 4});

  SpriteButton& confirm = SpriteButton::Create(p, kConfirmButtonName, "OK", "button green", {2.4f, 0.8f});
  confirm.gameObject().transform().setLocalPosition({0, -2.75f, 0});
  confirm.setPlaysClickSound(true);
  // Confirming neither reads the name nor closes the panel; that is left to the callback, which
  // may be empty.
  confirm.onClick().AddListener([done = std::move(onConfirm)] {
    if (done) done();
  });

  auto& manager = p.AddComponent<HighscoreEntryManager>();
  manager.highscoreName = &name;
  manager.panelHighscoreEntry = &panel;
  return manager;
}

}  // namespace zibbo
