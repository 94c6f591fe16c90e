// Sweeps every screen of the game in English and in Chinese, each opened the way the player
// opens it (a screen nothing opens in this save is shown by hand), and checks what a frame of
// it draws, measured with the window's own fonts and text rasteriser:
//  - every text fits its box;
//  - no text crosses another text, and no text crosses a picture or a figure it does not lie
//    on on purpose: its own node's art or an ancestor's (a button's face, a panel), or a
//    picture drawn before it that holds it whole (a backdrop, a pill, a ribbon);
//  - every shown button does something when clicked;
//  - a toast covers no text or button of the screen, and no button of the screen lies under
//    the full-screen ad's close button, where the tap that closes the ad would land next;
//  - every button of the bottom bar has a caption.
// A fault names the screen, the language, the node's path and the boxes (canvas units, left,
// top, right, bottom); all of them are reported together.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonAnimation.h"
#include "engine/desktop/CanvasTransform.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/TextRenderer.h"
#include "localization/NOLTLocalization.h"
#include "managers/screens/ManagerPopup.h"
#include "shell/Notification.h"
#include "shell/Rating.h"

namespace {

namespace fs = std::filesystem;
using engine::Node;
using engine::desktop::CanvasTransform;
using engine::desktop::TextRenderer;

const fs::path kSave = fs::path(KT_FIXTURES_DIR) / "golden/save.json";

// Ink closer than this to an edge it must keep to counts as crossing it: anti-aliasing, and
// the rounding of a box to whole pixels.
constexpr float kSlack = 0.5f;
// The least room between a text and a picture beside it: closer, they read as touching.
constexpr float kGap = 2.0f;

// Soft glows, and the thin glowing ring round the boost button: a text may lie on one, though
// one drawn over a text washes it out.
const std::set<std::string, std::less<>> kGlows = {"world/boost_effect", "world/product_effect",
                                                   "ui/reward_rays", "ui/boost_border"};

struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool Empty() const { return !(right > left && bottom > top); }
};

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Overlap(const Box& a, const Box& b) {
    const Box both = Intersection(a, b);
    return both.right - both.left > kSlack && both.bottom - both.top > kSlack;
}

Box Grown(const Box& box, float by) {
    return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

bool Holds(const Box& outer, const Box& inner, float slack) {
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

std::string Show(const Box& box) {
    return fmt::format("[{:.1f}, {:.1f} .. {:.1f}, {:.1f}]", box.left, box.top, box.right,
                       box.bottom);
}

Box BoxOf(const CanvasTransform& transform, engine::Vec2 size) {
    const engine::Vec2 a = transform.Apply({-size.x / 2.0f, -size.y / 2.0f});
    const engine::Vec2 b = transform.Apply({size.x / 2.0f, size.y / 2.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The renderer rasterises a label at its scale rounded to a quarter step of a doubling.
float RasterStep(float scale) {
    return std::exp2(std::round(std::log2(scale) * 4.0f) / 4.0f);
}

bool IsWithin(const Node& node, const Node& ancestor) {
    for (const Node* at = &node; at; at = at->Parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

// ---- What a frame draws ------------------------------------------------------------------

struct Drawn {
    enum class Kind { Art, Text, Figure, Button };
    Kind kind = Kind::Art;
    const Node* node = nullptr;
    // What shows: a picture's box, a text's ink, a figure's parts, a button's hit area; cut to
    // the scroll view it is seen through.
    Box box;
    // The node's own box: what a text must fit in, what a backdrop holds.
    Box frame;
    // A text's ink whole, where a scroll view cuts `box`.
    Box ink;
    int order = 0;
    // The layer it belongs to: a child of the root, or a popup under /Popups.
    std::string layer;
    const engine::Label* label = nullptr;
    const engine::Button* button = nullptr;
    std::string sprite;
};

// Walks the scene in the renderer's order (a node's art, its figure, its text, then its
// children) with the renderer's transforms and scroll clips, and measures each text as the
// window rasterises it, at one pixel per canvas unit.
class FrameSurvey {
public:
    explicit FrameSurvey(TextRenderer& text) : text_(text) {}

    std::vector<Drawn> Of(const Node& root) {
        drawn_.clear();
        const Box canvas{0.0f, 0.0f, 540.0f, 960.0f};
        for (int i = 0; i < root.ChildCount(); ++i) {
            const Node& top = *root.Child(i);
            Visit(top, CanvasTransform{}, canvas, top.Name());
        }
        return std::move(drawn_);
    }

private:
    void Visit(const Node& node, const CanvasTransform& parent, const Box& clip,
               const std::string& layer) {
        if (!node.IsShown()) {
            return;
        }
        const CanvasTransform transform = parent.Child(node);
        const Box frame = BoxOf(transform, node.size);
        const auto* panel = node.GetComponent<engine::Panel>();
        if (panel && !panel->sprite.empty() && panel->background.a > 0.0f) {
            Add(Drawn::Kind::Art, node, frame, frame, clip, layer);
        }
        if (const auto* picture = node.GetComponent<engine::Picture>();
            picture && IsDrawn(*picture)) {
            if (Drawn* art =
                    Add(Drawn::Kind::Art, node, PictureBox(*picture, frame), frame, clip, layer)) {
                art->sprite = picture->Sprite();
            }
        }
        if (const auto* figure = node.GetComponent<engine::SkeletonAnimation>()) {
            if (const std::optional<Box> parts = FigureBox(*figure, transform)) {
                Add(Drawn::Kind::Figure, node, *parts, *parts, clip, layer);
            }
        }
        if (const auto* label = node.GetComponent<engine::Label>()) {
            if (const std::optional<Box> ink = InkOf(*label, transform, frame)) {
                if (Drawn* text = Add(Drawn::Kind::Text, node, *ink, frame, clip, layer)) {
                    text->label = label;
                }
            }
        }
        if (const auto* button = node.GetComponent<engine::Button>()) {
            if (Drawn* shown = Add(Drawn::Kind::Button, node, frame, frame, clip, layer)) {
                shown->button = button;
            }
        }
        Box inner = clip;
        if (node.GetComponent<engine::ScrollView>()) {
            inner = Intersection(clip, frame);
        }
        const bool popups = node.Parent() && !node.Parent()->Parent() && node.Name() == "Popups";
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Node& child = *node.Child(i);
            Visit(child, transform, inner, popups ? "Popups/" + child.Name() : layer);
        }
    }

    static bool IsDrawn(const engine::Picture& picture) {
        return !picture.Sprite().empty() && picture.tint.a > 0.0f &&
               (picture.fillMethod == engine::FillMethod::None || picture.FillAmount() > 0.0f);
    }

    // A picture filled part way draws only that part.
    static Box PictureBox(const engine::Picture& picture, Box frame) {
        const float amount = std::clamp(picture.FillAmount(), 0.0f, 1.0f);
        if (picture.fillMethod == engine::FillMethod::Horizontal) {
            frame.right = frame.left + (frame.right - frame.left) * amount;
        } else if (picture.fillMethod == engine::FillMethod::Vertical) {
            frame.top = frame.bottom - (frame.bottom - frame.top) * amount;
        }
        return frame;
    }

    // Every part as the figure drawer places it, turned about its centre.
    static std::optional<Box> FigureBox(const engine::SkeletonAnimation& figure,
                                        const CanvasTransform& transform) {
        std::optional<Box> all;
        for (const engine::SkeletonAnimation::SlotPose& slot : figure.Slots()) {
            if (!slot.attachment || slot.tint.a <= 0.0f) {
                continue;
            }
            const engine::Vec2 centre = transform.Apply({slot.x, slot.y});
            const float width = std::fabs(slot.attachment->width * slot.scaleX * transform.scale.x);
            const float height =
                std::fabs(slot.attachment->height * slot.scaleY * transform.scale.y);
            const double turn = double{slot.rotation} * 3.14159265358979323846 / 180.0;
            const auto c = static_cast<float>(std::fabs(std::cos(turn)));
            const auto s = static_cast<float>(std::fabs(std::sin(turn)));
            const float halfX = (width * c + height * s) / 2.0f;
            const float halfY = (width * s + height * c) / 2.0f;
            const Box part{centre.x - halfX, centre.y - halfY, centre.x + halfX, centre.y + halfY};
            all = all ? Box{std::min(all->left, part.left), std::min(all->top, part.top),
                            std::max(all->right, part.right), std::max(all->bottom, part.bottom)}
                      : part;
        }
        return all;
    }

    // Where DrawLabel puts the text's raster, and the ink inside it.
    std::optional<Box> InkOf(const engine::Label& label, const CanvasTransform& transform,
                             const Box& frame) {
        const float scaleX = std::fabs(transform.scale.x);
        const float scaleY = std::fabs(transform.scale.y);
        if (label.Text().empty() || label.color.a <= 0.0f || scaleX < 1.0f / 256.0f ||
            scaleY < 1.0f / 256.0f) {
            return std::nullopt;
        }
        const float pixels = RasterStep(scaleY);
        const std::optional<engine::desktop::TextInk> ink = Measure(label, pixels);
        if (!ink) {
            return std::nullopt;
        }
        const float width = static_cast<float>(ink->width) * scaleX / pixels;
        const float height = static_cast<float>(ink->height) * scaleY / pixels;
        float left = frame.left + (frame.right - frame.left - width) / 2.0f;
        if (label.alignment == engine::HorizontalAlign::Left) {
            left = frame.left;
        } else if (label.alignment == engine::HorizontalAlign::Right) {
            left = frame.right - width;
        }
        const float top = transform.origin.y - height / 2.0f;
        return Box{left + static_cast<float>(ink->left) * scaleX / pixels,
                   top + static_cast<float>(ink->top) * scaleY / pixels,
                   left + static_cast<float>(ink->right) * scaleX / pixels,
                   top + static_cast<float>(ink->bottom) * scaleY / pixels};
    }

    // Labels repeat from frame to frame and screen to screen: each look is rasterised once.
    std::optional<engine::desktop::TextInk> Measure(const engine::Label& label, float pixels) {
        const auto key =
            std::make_tuple(label.Text(), label.fontSize, label.outlineColor.a > 0.0f,
                            label.wrapWidth, static_cast<int>(label.alignment), pixels);
        auto [it, added] = measured_.try_emplace(key);
        if (added) {
            it->second = text_.Measure(label, pixels);
        }
        return it->second;
    }

    // Null for what a scroll view has scrolled out of sight.
    Drawn* Add(Drawn::Kind kind, const Node& node, const Box& box, const Box& frame,
               const Box& clip, const std::string& layer) {
        Drawn drawn;
        drawn.kind = kind;
        drawn.node = &node;
        drawn.box = Intersection(box, clip);
        drawn.frame = frame;
        drawn.order = static_cast<int>(drawn_.size());
        drawn.layer = layer;
        if (drawn.box.Empty()) {
            return nullptr;
        }
        drawn.ink = box;
        return &drawn_.emplace_back(std::move(drawn));
    }

    TextRenderer& text_;
    std::vector<Drawn> drawn_;
    std::map<std::tuple<std::string, float, bool, float, int, float>,
             std::optional<engine::desktop::TextInk>>
        measured_;
};

// ---- The rules -----------------------------------------------------------------------------

std::string Escaped(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, "\\n");
    }
    return text;
}

class LayoutAudit {
public:
    // The screen: the layers it is made of, checked each on its own and, for the toast and the
    // ad, against the screen under them.
    struct Screen {
        std::string name;
        std::vector<std::string> layers;
    };

    LayoutAudit(std::string language, std::vector<std::string>& faults)
        : language_(std::move(language)), faults_(faults) {}

    // `moving`: texts that moved since the last look (a worker's load, a cash pop-up): they
    // pass over the world on their way and are only held to their boxes.
    void Check(const Screen& screen, const std::vector<Drawn>& drawn,
               const std::set<const Node*>& moving = {}) {
        screen_ = screen.name;
        std::vector<const Drawn*> own;
        for (const Drawn& item : drawn) {
            if (std::find(screen.layers.begin(), screen.layers.end(), item.layer) !=
                screen.layers.end()) {
                own.push_back(&item);
            }
        }
        if (own.empty()) {
            Fault("/", "the screen draws nothing");
        }
        for (const Drawn* item : own) {
            Fits(*item);
            Acts(*item);
        }
        moving_ = &moving;
        for (const Drawn* text : own) {
            if (text->kind == Drawn::Kind::Text && !moving.contains(text->node) &&
                !Hidden(*text, own)) {
                Clear(*text, own);
            }
        }
        moving_ = nullptr;
    }

    // What a layer drawn over the screen (the toast) hides of it.
    void Covering(const Screen& screen, const std::vector<Drawn>& drawn, const std::string& layer) {
        screen_ = screen.name;
        for (const Drawn& over : drawn) {
            if (over.layer != layer) {
                continue;
            }
            Fits(over);
            if (over.kind != Drawn::Kind::Art) {
                continue;
            }
            for (const Drawn& under : drawn) {
                const bool onScreen = std::find(screen.layers.begin(), screen.layers.end(),
                                                under.layer) != screen.layers.end();
                if (onScreen &&
                    (under.kind == Drawn::Kind::Text || under.kind == Drawn::Kind::Button) &&
                    Overlap(over.box, under.box)) {
                    Fault(under.node->Path(),
                          fmt::format("{} {} is covered by {} {}", What(under), Show(under.box),
                                      over.node->Path(), Show(over.box)));
                }
            }
        }
    }

    // The buttons of the screen under a spot the player taps on a layer over it.
    void TapsThrough(const Screen& screen, const std::vector<Drawn>& drawn, const Node& spot) {
        screen_ = screen.name;
        const auto at = std::find_if(drawn.begin(), drawn.end(),
                                     [&](const Drawn& d) { return d.node == &spot; });
        if (at == drawn.end()) {
            Fault(spot.Path(), "is not drawn");
            return;
        }
        for (const Drawn& under : drawn) {
            const bool onScreen = std::find(screen.layers.begin(), screen.layers.end(),
                                            under.layer) != screen.layers.end();
            if (onScreen && under.kind == Drawn::Kind::Button && Overlap(at->box, under.box)) {
                Fault(under.node->Path(),
                      fmt::format("button {} lies under {} {}: the tap after it lands here",
                                  Show(under.box), spot.Path(), Show(at->box)));
            }
        }
    }

    // A fault seen again (the same screen in another state, a later frame) is told once.
    void Fault(const std::string& path, const std::string& what, const std::string& with = {}) {
        const std::string key = with.empty() ? path + what : path + " with " + with;
        if (seen_.insert(screen_ + key).second) {
            faults_.push_back(fmt::format("{} [{}] {}: {}", screen_, language_, path, what));
        }
    }

private:
    static std::string What(const Drawn& item) {
        switch (item.kind) {
            case Drawn::Kind::Text:
                return fmt::format("text \"{}\"", Escaped(item.label->Text()));
            case Drawn::Kind::Button:
                return "button";
            case Drawn::Kind::Figure:
                return "figure";
            case Drawn::Kind::Art:
                break;
        }
        return "picture";
    }

    void Fits(const Drawn& item) {
        if (item.kind != Drawn::Kind::Text) {
            return;
        }
        // An outline may reach past the box by its own width.
        const float outline = item.label->outlineColor.a > 0.0f
                                  ? TextRenderer::OutlineWidth(item.label->fontSize)
                                  : 0.0f;
        if (!Holds(item.frame, item.ink, kSlack + outline)) {
            Fault(item.node->Path(), fmt::format("{} {} does not fit its box {}", What(item),
                                                 Show(item.ink), Show(item.frame)));
        }
    }

    void Acts(const Drawn& item) {
        if (item.kind == Drawn::Kind::Button && item.button->interactable &&
            !item.button->onClick) {
            Fault(item.node->Path(), "button " + Show(item.box) + " does nothing when clicked");
        }
    }

    // What lies on the text, and what it lies on, within its layer.
    void Clear(const Drawn& text, const std::vector<const Drawn*>& own) {
        // Its backdrop: the topmost picture under it that holds it whole.
        int backdrop = -1;
        for (const Drawn* art : own) {
            if (art->kind == Drawn::Kind::Art && art->layer == text.layer &&
                art->order < text.order && Holds(art->frame, text.ink, kSlack)) {
                backdrop = std::max(backdrop, art->order);
            }
        }
        for (const Drawn* other : own) {
            if (other->layer != text.layer || other == &text ||
                other->kind == Drawn::Kind::Button || IsWithin(*text.node, *other->node)) {
                continue;
            }
            if (other->kind == Drawn::Kind::Text) {
                if (other->order > text.order && !moving_->contains(other->node) &&
                    !Hidden(*other, own) && Overlap(text.box, other->box)) {
                    Fault(other->node->Path(),
                          fmt::format("{} {} overlaps {} {} at {}", What(*other), Show(other->box),
                                      What(text), Show(text.box), text.node->Path()),
                          text.node->Path());
                }
                continue;
            }
            if (other->order < text.order) {
                // What its backdrop covers does not show around it.
                // A figure's box is its parts' reach, not its outline: no room asked there.
                const float room = other->kind == Drawn::Kind::Art ? kGap : 0.0f;
                if (other->order <= backdrop || kGlows.contains(other->sprite) ||
                    !Overlap(Grown(text.box, room), other->box)) {
                    continue;
                }
                Fault(text.node->Path(),
                      fmt::format("{} {} crosses {} {} {}", What(text), Show(text.box),
                                  What(*other), other->node->Path(), Show(other->box)),
                      other->node->Path());
            } else if (!Covers(*other, text) && Overlap(text.box, other->box)) {
                Fault(text.node->Path(),
                      fmt::format("{} {} is covered by {} {} {}", What(text), Show(text.box),
                                  What(*other), other->node->Path(), Show(other->box)),
                      other->node->Path());
            }
        }
    }

    // A picture drawn over the whole of a text means it: it hides the text (a card over an
    // empty seat) or frames it (the mark of a chosen step). One over a part of it is a fault.
    static bool Covers(const Drawn& art, const Drawn& text) {
        return art.kind == Drawn::Kind::Art && art.order > text.order &&
               Holds(art.box, text.box, kSlack);
    }

    static bool Hidden(const Drawn& text, const std::vector<const Drawn*>& own) {
        return std::any_of(own.begin(), own.end(), [&](const Drawn* art) {
            return art->layer == text.layer && !IsWithin(*art->node, *text.node) &&
                   Covers(*art, text);
        });
    }

    std::string language_;
    std::vector<std::string>& faults_;
    std::set<std::string> seen_;
    std::string screen_;
    const std::set<const Node*>* moving_ = nullptr;
};

// ---- The sweep -----------------------------------------------------------------------------

class ScreenLayoutTest : public PlayerFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ScreenLayoutTest() : PlayerFixture("kt-layout") { language = GetParam(); }

    void SetUp() override {
        const auto faces = engine::desktop::FontLocator::GameFaces();
        ASSERT_TRUE(faces.latin && faces.cjk) << "the window's fonts are not installed";
        text_.emplace(nullptr, faces.latin, faces.cjk);
        survey_.emplace(*text_);
        audit_.emplace(language, faults_);
    }

    // A save with five floors, managers seated and waiting, boosts and a cleared barrier.
    void LaunchOnFixtureSave() {
        std::ifstream in(kSave, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto read = state::DatabaseJson::FromText(text.str(), NewSave());
        ASSERT_TRUE(read.value) << read.error;
        StoreSave(*read.value);
        Launch();
        Frames(2);
    }

    // Every button the bottom bar shows says what it is; a hidden one waits for its use.
    void CheckBarCaptions() {
        for (int i = 0; i < At(Declared("BottomBar")).ChildCount(); ++i) {
            Node& button = *At(Declared("BottomBar")).Child(i);
            if (!button.IsShown()) {
                continue;
            }
            const auto labels = button.GetComponentsInChildren<engine::Label>();
            const bool captioned =
                std::any_of(labels.begin(), labels.end(), [](const engine::Label* label) {
                    return label->GetNode().IsShownInHierarchy() && !label->Text().empty();
                });
            if (!captioned) {
                audit_->Fault(button.Path(), "the bottom bar's button has no caption");
            }
        }
    }

    // The fixture save as the first of two restaurants, finished, with the second in view on
    // a few floors of its own: the chain's marks on the main screen and its screen have texts.
    void LaunchOnChainSave() {
        std::ifstream in(kSave, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto read = state::DatabaseJson::FromText(text.str(), NewSave());
        ASSERT_TRUE(read.value) << read.error;
        state::Database save = *read.value;
        state::Restaurant& first = save.restaurant[0];
        for (auto floor = static_cast<int32_t>(first.kitchen.size());
             floor < configuration.kitchen.maxFloor; ++floor) {
            first.kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        first.barrier.nextBarrierFloor = configuration.kitchen.maxFloor;
        state::Restaurant second = state::NewRestaurant(configuration, first.dateTime);
        for (int32_t floor = 0; floor < 3; ++floor) {
            second.kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        second.barrier.nextBarrierFloor = configuration.kitchen.barrierStep;
        second.cash = first.idleCash;
        save.restaurant.push_back(second);
        save.targetRestaurant = 1;
        StoreSave(save);
        Launch();
        Frames(2);
    }

    std::vector<Drawn> Survey() { return survey_->Of(game->Scene().Root()); }

    void Check(const LayoutAudit::Screen& screen) {
        const std::vector<Drawn> drawn = Survey();
        audit_->Check(screen, drawn);
        ++screensChecked_;
    }

    // The screen with a toast over it, and with the full-screen ad over it.
    void CheckOverlays(const LayoutAudit::Screen& screen) {
        auto* notification = game->Scene().Root().GetComponentInChildren<shell::Notification>();
        ASSERT_NE(notification, nullptr);
        notification->Warning(Nolt::NOLTLocalization::getString("notenoughcoin"));
        Frames(1);
        audit_->Covering(screen, Survey(), "Toast");
        Find(Declared("Toast"))->Hide();

        Node* ad = Find(Declared("AdOverlay", "FullScreen"));
        Node* close = Find(Declared("AdOverlay", "FullScreen/Close"));
        ASSERT_TRUE(ad && close);
        ad->Show();
        close->Show();
        audit_->TapsThrough(screen, Survey(), *close);
        ad->Hide();
    }

    // The topmost popup shown, or null on the bare main screen.
    Node* TopPopup() {
        Node* popups = Find(Declared("Popups"));
        for (int i = popups->ChildCount() - 1; i >= 0; --i) {
            if (popups->Child(i)->IsShown()) {
                return popups->Child(i);
            }
        }
        return nullptr;
    }

    // Backs out of every popup, the way the player does.
    void CloseAll() {
        for (int i = 0; i < 10 && TopPopup(); ++i) {
            Node* top = TopPopup();
            game->BackKey();
            Frames(2);
            if (top->IsShown()) {
                audit_->Fault(top->Path(), "does not close on the back key");
                top->Hide();
            }
        }
    }

    // Opens a popup the way the game does and sweeps it, then closes it.
    void Sweep(const std::string& popup, const std::function<void()>& open) {
        CloseAll();
        open();
        Frames(3);
        Node* top = TopPopup();
        if (!top || top->Name() != popup) {
            audit_->Fault(Declared(popup),
                          fmt::format("did not open (on top: {})", top ? top->Path() : "nothing"));
            return;
        }
        const LayoutAudit::Screen screen{popup, {Declared(popup).substr(1)}};
        Check(screen);
        CheckOverlays(screen);
        swept_.insert(popup);
        CloseAll();
    }

    ::testing::AssertionResult ClickFirst(const std::string& under, const std::string& name) {
        for (auto* button : At(under).GetComponentsInChildren<engine::Button>()) {
            if (button->GetNode().Name() == name && button->GetNode().IsShownInHierarchy()) {
                return button->Click() ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure() << "no click";
            }
        }
        return ::testing::AssertionFailure() << "no shown " << name << " under " << under;
    }

    std::string Report() const {
        std::string report =
            fmt::format("{} layout fault(s) on {} screen(s):", faults_.size(), screensChecked_);
        for (const std::string& fault : faults_) {
            report += "\n  " + fault;
        }
        return report;
    }

    std::optional<TextRenderer> text_;
    std::optional<FrameSurvey> survey_;
    std::vector<std::string> faults_;
    std::optional<LayoutAudit> audit_;
    std::set<std::string> swept_;
    int screensChecked_ = 0;
};

TEST_P(ScreenLayoutTest, EveryScreenFitsItsTextsAndEveryButtonActs) {
    // The loading screen, over the game being built.
    loadingSeconds = 2.0f;
    Launch();
    Frames(2);
    ASSERT_TRUE(Shown(Declared("Loading")));
    Check({"Loading", {"Loading"}});
    loadingSeconds = 0.0f;

    // The fixture save opens on the offline earnings.
    LaunchOnFixtureSave();
    if (Node* top = TopPopup(); top && top->Name() == "OfflinePopup") {
        const LayoutAudit::Screen offline{"OfflinePopup", {"Popups/OfflinePopup"}};
        Check(offline);
        CheckOverlays(offline);
        swept_.insert("OfflinePopup");
    }
    CloseAll();

    // The workers walk and cook: the main screen is looked at over a few of their rounds.
    const LayoutAudit::Screen main{"Main", {"World", "HUD", "BottomBar"}};
    std::map<const Node*, std::pair<float, float>> before;
    for (int look = 0; look < 24; ++look) {
        const std::vector<Drawn> drawn = Survey();
        std::set<const Node*> moving;
        for (const Drawn& item : drawn) {
            const std::pair<float, float> at{item.ink.left, item.ink.top};
            if (item.kind == Drawn::Kind::Text && look > 0 &&
                (!before.contains(item.node) || before[item.node] != at)) {
                moving.insert(item.node);
            }
            before[item.node] = at;
        }
        audit_->Check(main, drawn, moving);
        Play(0.5);
    }
    ++screensChecked_;
    CheckOverlays({"Main", {"HUD", "BottomBar"}});
    CheckBarCaptions();

    const std::string floor = DeclaredCopy("KitchenFloor", "Floor1");
    Sweep("Settings", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "Settings"))); });
    Sweep("About", [&] {
        EXPECT_TRUE(Click(Declared("BottomBar", "Settings")));
        EXPECT_TRUE(Click(Declared("Settings", "Window/About")));
    });
    Sweep("KitchenPopup", [&] { EXPECT_TRUE(Click(floor + "/Upgrade")); });
    Sweep("ElevatorPopup", [&] { EXPECT_TRUE(Click(Declared("Elevator", "Upgrade"))); });
    Sweep("RestaurantPopup", [&] { EXPECT_TRUE(Click(Declared("Restaurant", "Upgrade"))); });
    Sweep("ManagerPopup", [&] { EXPECT_TRUE(Click(floor + "/Manager/Manager/Tap")); });
    Sweep("ManagerPopup", [&] {
        EXPECT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor5", "Manager") + "/Empty"));
    });
    Sweep("SellManagerPopup", [&] {
        EXPECT_TRUE(Click(floor + "/Manager/Manager/Tap"));
        Frames(1);
        EXPECT_TRUE(ClickFirst(Declared("ManagerPopup"), "Sell"));
    });
    Sweep("OverviewPopup", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "Overview"))); });
    Sweep("BoostPopup", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "Boost/Button"))); });
    Sweep("InventoryPopup", [&] {
        EXPECT_TRUE(Click(Declared("BottomBar", "Boost/Button")));
        EXPECT_TRUE(ClickFirst(Declared("BoostPopup"), "Inventory"));
    });
    Sweep("FreeDiamonds", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "FreeDiamonds"))); });
    Sweep("Shop", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "Shop"))); });
    Sweep("NotEnoughCash", [&] {
        game->Scene().Root().GetComponentInChildren<shell::Notification>()->NotEnoughCash();
    });
    Sweep("Confirm", [&] {
        game->Scene().Root().GetComponentInChildren<shell::Notification>()->Confirm(
            [] {}, Nolt::NOLTLocalization::getString("dywtuk") + "120" +
                       Nolt::NOLTLocalization::getString("dywtuks"));
    });
    Sweep("Rating",
          [&] { game->Scene().Root().GetComponentInChildren<shell::Rating>()->Show(true); });

    // Two restaurants: the bar's restaurants button and the lasting multiplier show, and the
    // button opens the restaurants screen with a card in each state.
    LaunchOnChainSave();
    CloseAll();
    const LayoutAudit::Screen chain{"Main", {"World", "HUD", "BottomBar"}};
    Check(chain);
    CheckOverlays({"Main", {"HUD", "BottomBar"}});
    EXPECT_TRUE(Shown(Declared("BottomBar", "Restaurants")));
    EXPECT_TRUE(Shown(Declared("HUD", "Idle/Lasting")));
    CheckBarCaptions();
    Sweep("Restaurants", [&] { EXPECT_TRUE(Click(Declared("BottomBar", "Restaurants"))); });

    // A screen this save gives no way to, shown by hand, so a new screen is swept too.
    Node& popups = At(Declared("Popups"));
    for (int i = 0; i < popups.ChildCount(); ++i) {
        Node& layer = *popups.Child(i);
        if (!swept_.contains(layer.Name())) {
            Sweep(layer.Name(), [&layer] { layer.Show(); });
        }
    }
    EXPECT_TRUE(faults_.empty()) << Report();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
