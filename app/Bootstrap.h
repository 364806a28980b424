#pragma once
// The app's start: the art of its first screen, the scenes it registers and where it starts
// (the sliding menu, or a scene or game the harness options ask for).
namespace zibbo {
class App;
struct AppOptions;
// Work to start before the App does (the first screen's pictures), so that it runs meanwhile.
void startEarly(const AppOptions& options);
void bootstrap(App& app);
}  // namespace zibbo
