#pragma once
// Values that belong to a piece set's art and that the play screen reads from the set's
// "variables" template: where the danger-bar indicator sits at an empty and a full bar.
namespace zibbo {

struct SetArtValues {
  float energy0XPosition = 0;
  float energy100XPosition = 0;
};

}  // namespace zibbo
