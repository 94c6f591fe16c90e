/*
 * Keeps one Tracking per scene and detects a first launch through a stored marker; the event hooks
 * have empty bodies.
 */
#include "shell/Tracking.h"

#include "engine/Scene.h"

namespace shell {

bool Tracking::Awake() {
    engine::Scene* scene = GetNode().GetScene();
    // With no scene there is nothing to compare against, so this one stays.
    if (!scene || &scene->Shared<Tracking>() == this) {
        return true;
    }
    scene->Destroy(GetNode());
    return false;
}

void Tracking::Start(engine::PreferenceStore& preferences) {
    // Only the marker's presence counts, not its value. It is tested before it is written,
    // otherwise every launch would look like a later one.
    first = !preferences.Has(kFirstSessionKey);
    if (first) {
        preferences.SetInt(kFirstSessionKey, 1);
    }
}

// No analytics back end: every hook is a place to attach one.
void Tracking::Tutorial_Start(std::string_view) const {}
void Tracking::Tutorial_Done(std::string_view) const {}
void Tracking::UI_Interaction(std::string_view, std::string_view) const {}
void Tracking::Ads_Impress(std::string_view, std::string_view) const {}
void Tracking::Ads_Status(std::string_view, std::string_view, std::string_view,
                          std::string_view) const {}
void Tracking::IAP(std::string_view) const {}
void Tracking::Rate_Show() const {}
void Tracking::Rate_Action(std::string_view) const {}

}  // namespace shell
