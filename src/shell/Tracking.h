#pragma once
// The analytics hook points called across the game. They record nothing in this edition and
// return at once; they mark where a back end would listen. Also tells whether this is the
// first launch on this machine. One per scene: a second one removes itself.

#include <string_view>

#include "engine/PreferenceStore.h"
#include "state/Singleton.h"

namespace shell {

class Tracking : public state::Singleton<Tracking> {
public:
    static constexpr std::string_view kFirstSessionKey = "first_session";

    // Keeps the scene's first Tracking; a later one destroys its own node. Returns whether
    // this one stays.
    bool Awake();

    // Sets `first` from the marker in the store, and leaves the marker for later launches.
    void Start(engine::PreferenceStore& preferences);

    void Tutorial_Start(std::string_view step) const;
    void Tutorial_Done(std::string_view step) const;
    void UI_Interaction(std::string_view position, std::string_view action) const;
    void Ads_Impress(std::string_view adsTYPE, std::string_view position) const;
    void Ads_Status(std::string_view adsTYPE, std::string_view action, std::string_view position,
                    std::string_view status) const;
    void IAP(std::string_view product) const;
    void Rate_Show() const;
    void Rate_Action(std::string_view action) const;

    bool first = false;
};

}  // namespace shell
