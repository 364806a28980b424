#pragma once
// What the app does at start until the menus exist: the scenes it registers and where it starts.
namespace zibbo {
class App;
void bootstrap(App& app);
}  // namespace zibbo
