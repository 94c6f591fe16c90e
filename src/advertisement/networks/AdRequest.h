#pragma once
// What an AdMob ad object is loaded with. The game always sends an empty one: no targeting,
// no keywords.

namespace Nolt::advertisement::networks {

struct AdRequest {};

}  // namespace Nolt::advertisement::networks
