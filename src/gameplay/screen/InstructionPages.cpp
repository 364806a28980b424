/*
 * Builds the how-to-play pages and turns them. Build creates the frame, the pages and the three
 * buttons and fills the component's page list; setUpPages then looks the buttons up by name, loads
 * the pictures and shows the first page. From there activePage is the one record of where the
 * reader is, and the button handlers change it together with page and button visibility. Every way
 * out ends in the subclass's leave(), and OnDisable drops the pictures.
 */
#include "gameplay/screen/InstructionPages.h"

#include <utility>

#include "art/StoryArt.h"
#include "art/StoryBook.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

const Color kInk = Color::fromRgba8(58, 40, 96);

UiButton& pageButton(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 at,
                     std::function<void()> onClick) {
  UiButton& b = UiBuilder::Button(parent, std::move(name), std::move(label), skin, {190, 70});
  b.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, at, {190, 70});
  b.onClick().AddListener(std::move(onClick));
  return b;
}

// Searches depth first and returns the first match in child order, or null. The starting object
// itself is not tested. The names searched for must match those Build gives the buttons.
GameObject* descendant(GameObject& from, std::string_view name) {
  for (GameObject* child : from.children()) {
    if (child->name() == name) return child;
    if (GameObject* found = descendant(*child, name)) return found;
  }
  return nullptr;
}

// Gives null when the page is gone or has no picture child, so callers can skip that page.
UiImage* pictureOf(const Ref<GameObject>& page) {
  GameObject* p = page.get();
  GameObject* picture = p ? p->Find("picture") : nullptr;
  return picture ? picture->GetComponent<UiImage>() : nullptr;
}

}  // namespace

// Appends to component.pages without clearing it, so it must run once per component. The lambdas
// for Back and Previous are bound here, while Next comes from the caller.
void InstructionPages::Build(GameObject& parent, InstructionPages& component, std::function<void()> next) {
  UiBuilder::ModalBlocker(parent, Color{0.04f, 0.02f, 0.1f, 0.7f});
  GameObject& frame = parent.CreateChild("frame");
  UiBuilder::rectOf(frame).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 820});
  frame.AddComponent<UiImage>().setSkin("panel", UiBuilder::kBorderScale);
  UiText& heading = UiBuilder::Text(frame, "heading", "How to play", 48, kInk);
  heading.setBold(true);
  heading.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -34}, {480, 60});

  for (int page = 0; page < StoryBook::kHowToPlayPages; ++page) {
    const StoryBook::HowToPlayPage& words = StoryBook::howToPlay(page);
    RectTransform& p = UiBuilder::Rect(frame, "page " + TextFormat::integer(page + 1));
    GameObject& o = p.gameObject();
    GameObject& picture = o.CreateChild("picture");
    // The blocks are stacked by their distance from the top: the picture takes 110 to 410, the
    // title 428 to 478 and the text 490 to 660. A taller picture means moving the other two.
    UiBuilder::rectOf(picture).place({0.5f, 1}, {0.5f, 1}, {0, -110}, {460, 300});
    picture.AddComponent<UiImage>().setPreserveAspect(true);
    UiText& title = UiBuilder::Text(o, "title", std::string(words.title), 38, kInk);
    title.setBold(true);
    title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -428}, {460, 50});
    UiText& text = UiBuilder::Text(o, "text", std::string(words.text), 28, Color::fromRgba8(70, 60, 100));
    text.setShrinkToFit(20);
    text.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -490}, {460, 170});
    UiText& number = UiBuilder::Text(
        o, "page number", TextFormat::integer(page + 1) + " / " + TextFormat::integer(StoryBook::kHowToPlayPages), 24,
        Color::fromRgba8(140, 120, 170));
    number.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 118}, {200, 34});
    component.pages.emplace_back(&o);
  }
  // The buttons hold a handle instead of a reference, so a press after the component is gone does
  // nothing.
  Ref<InstructionPages> self(&component);
  pageButton(frame, "back button", "Back", "button grey", {-150, 34}, [self] {
    if (self) self->OnBackButton();
  });
  // Sits on exactly the same spot as Back. The two never clash because setUpPages and the page
  // turns keep just one of them active.
  pageButton(frame, "previous button", "\xE2\x97\x80 Previous", "button blue", {-150, 34}, [self] {
    if (self) self->OnPreviousButton();
  });
  pageButton(frame, "next button", "Next \xE2\x96\xB6", "button green", {150, 34}, std::move(next));
}

// Needs the pages and buttons from Build. It can run again at each opening, since it resets
// everything that page turning changes.
void InstructionPages::setUpPages() {
  buttonBack = descendant(gameObject(), "back button");
  buttonPrevious = descendant(gameObject(), "previous button");
  buttonNext = descendant(gameObject(), "next button");
  // The pictures are painted when the pages open and let go when they close.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string path = StoryArt::howToPlayPath(static_cast<int>(i));
    // A picture with no sprite available is cleared, so the page still opens with its words alone.
    if (UiImage* picture = pictureOf(pages[i]))
      picture->setSprite(Resources::hasSprite(path) ? Resources::getSprite(path) : nullptr);
  }
  // Hides every page first, because an earlier visit may have ended on any of them.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(pages.size()); ++i) show(i, false);
  activePage = 0;
  show(0, true);
  if (GameObject* b = buttonPrevious.get()) b->SetActive(false);
  if (GameObject* b = buttonBack.get()) b->SetActive(true);
  if (GameObject* b = buttonNext.get()) b->SetActive(true);
}

void InstructionPages::OnDisable() {
  for (const Ref<GameObject>& page : pages)
    if (UiImage* picture = pictureOf(page)) picture->setSprite(nullptr);
}

void InstructionPages::show(std::int32_t page, bool on) {
  // Indexes outside the list are ignored, which also lets setUpPages ask for page 0 when there are
  // no pages.
  if (page < 0 || page >= static_cast<std::int32_t>(pages.size())) return;
  if (GameObject* p = pages[static_cast<std::size_t>(page)].get()) p->SetActive(on);
}

void InstructionPages::OnNextButton() {
  AudioManager::PlayButtonClick();
  // With three pages, activePage 2 gives 2 + 1 >= 3 and leaves; activePage 1 gives 2 and turns the
  // page. An empty list leaves at once.
  if (activePage + 1 >= static_cast<std::int32_t>(pages.size())) {
    leave();
    return;
  }
  show(activePage, false);
  ++activePage;
  show(activePage, true);
  // The buttons swap only on the step from page 0 to page 1; later steps find them already right.
  // OnPreviousButton makes the opposite swap on reaching page 0.
  if (activePage == 1) {
    if (GameObject* b = buttonPrevious.get()) b->SetActive(true);
    if (GameObject* b = buttonBack.get()) b->SetActive(false);
  }
}

void InstructionPages::OnPreviousButton() {
  AudioManager::PlayButtonClick();
  if (activePage <= 0) return;
  show(activePage, false);
  --activePage;
  show(activePage, true);
  if (activePage == 0) {
    if (GameObject* b = buttonPrevious.get()) b->SetActive(false);
    if (GameObject* b = buttonBack.get()) b->SetActive(true);
  }
}

void InstructionPages::OnBackButton() {
  AudioManager::PlayButtonClick();
  leave();
}

void InstructionPages::Update() {
  InputSnapshot& input = world().input();
  if (!input.backPressed) return;
  // The key is this screen's: the screen beneath must not also pause or quit on it.
  input.backPressed = false;
  AudioManager::PlayButtonClick();
  leave();
}

}  // namespace zibbo
