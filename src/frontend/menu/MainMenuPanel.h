#pragma once
// The sliding menu's main page; the play screen leaves it a wish to open the out-of-lives popup.
namespace zibbo {
class MainMenuPanel { public: static inline bool OpenOutOfLifePopupOnStart = false; };
}  // namespace zibbo
