#pragma once
// Where an AdMob banner view sits: along the top or the bottom edge of the screen.

namespace Nolt::advertisement::networks {

enum class AdPosition { Top, Bottom };

}  // namespace Nolt::advertisement::networks
