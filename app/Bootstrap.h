#pragma once
// What the app does at start until the menus exist: the scenes it registers and where it starts.
namespace zibbo {
class App;
// Work to start before the App does (the first screen's pictures), so that it runs meanwhile.
void startEarly();
void bootstrap(App& app);
}  // namespace zibbo
