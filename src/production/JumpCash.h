#pragma once
// The short cash pop-up over the counter at each handover: shows the amount, plays its clip (a
// rise and a fade) and goes back to the object pool when the clip is over.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Vec3.h"

namespace production {

class JumpCash : public engine::Component {
public:
    // The amount (required). Its node is the one the clip moves.
    engine::Label* cashText = nullptr;
    // The clip: the label rises `rise` pixels over `clipLength` seconds and fades out over the
    // last `fadeShare` of it.
    float clipLength = 1.0f;
    float rise = 48.0f;
    float fadeShare = 0.4f;

    // Shows the amount, starts the clip and returns the pop-up once the frame times add up to
    // the clip's length.
    void Init(double cash);

    // The clip plays whenever the pop-up is shown.
    void OnShown() override;
    void Update(double dt) override;

    // Seconds into the clip.
    double Elapsed() const { return elapsed_; }

private:
    void Restart();
    void Pose();

    double elapsed_ = 0.0;
    bool returning_ = false;
    bool captured_ = false;
    engine::Vec3 start_;
    engine::Color color_;
    engine::Color outline_;
};

}  // namespace production
