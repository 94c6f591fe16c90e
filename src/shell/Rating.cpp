/*
 * Shows and hides the rating popup and passes each event to replaceable hooks. Both answers hide
 * the popup before reporting, and Rate opens the store page last.
 */
#include "shell/Rating.h"

#include "engine/Scene.h"
#include "shell/Tracking.h"

namespace shell {

namespace {
// Without a running scene there is no Tracking to tell.
bool TrackingReachable() {
    return engine::Scene::Running() != nullptr;
}
}  // namespace

// The default hooks look for a running scene at each call, not here, so constructing a Rating
// needs no scene.
Rating::Rating()
    : rateShown([] {
          if (TrackingReachable()) {
              Tracking::Instance().Rate_Show();
          }
      }),
      rateAction([](std::string_view action) {
          if (TrackingReachable()) {
              Tracking::Instance().Rate_Action(action);
          }
      }) {}

void Rating::Show(bool value) {
    SetShown(value);
    // Hiding through Show(false) reports nothing.
    if (value && rateShown) {
        rateShown();
    }
}

void Rating::Rate() {
    SetShown(false);
    Report("Rated");
    if (openUrl) {
        openUrl(marketURL);
    }
}

void Rating::Close() {
    SetShown(false);
    Report("Close");
}

void Rating::SetShown(bool value) {
    if (popup) {
        popup->SetShown(value);
    }
}

void Rating::Report(std::string_view action) const {
    if (rateAction) {
        rateAction(action);
    }
}

}  // namespace shell
