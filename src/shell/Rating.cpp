/*
 * Decides whether the rate popup may show and records the answer. Offer reads the two stored
 * values that Rate and Close write, so the limits hold as long as the preference store keeps them.
 * Reports go through replaceable hooks.
 */
#include "shell/Rating.h"

#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"

namespace shell {

namespace {
// Without a running scene there is no Tracking to tell.
bool TrackingReachable() {
    return engine::Scene::Running() != nullptr;
}
}  // namespace

Rating::Rating()
    : rateShown([] {
          // Checked at each call, not at construction, so a Rating may be built before a scene
          // runs.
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
    if (value) {
        // The back key counts as a close, unlike Show(false), which hides without counting or
        // reporting.
        Popup::CloseOnBack(popup, [this] { Close(); });
    }
    SetShown(value);
    if (value && rateShown) {
        rateShown();
    }
}

bool Rating::Offer() {
    // With maxCloses at 3, counts 0 to 2 still allow an offer; the third close stores 3 and ends
    // them.
    if ((popup && popup->IsShown()) || Stored(kRatedKey) != 0 || Stored(kClosedKey) >= maxCloses) {
        return false;
    }
    Show(true);
    return true;
}

void Rating::Rate() {
    // Hides directly rather than through Close, so rating does not raise the close count.
    SetShown(false);
    Store(kRatedKey, 1);
    Report("Rated");
    if (openUrl) {
        openUrl(marketURL);
    }
}

void Rating::Close() {
    SetShown(false);
    Store(kClosedKey, Stored(kClosedKey) + 1);
    Report("Close");
}

int32_t Rating::Stored(std::string_view key) const {
    // A value never stored reads as 0: not rated, or not closed yet.
    return preferences ? preferences->GetInt(key).value_or(0) : 0;
}

void Rating::Store(std::string_view key, int32_t value) const {
    if (preferences) {
        preferences->SetInt(key, value);
    }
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
