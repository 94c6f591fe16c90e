/*
 * Walks a node tree, writes what it would draw into list_ and, in Draw, plays that list on the SDL
 * renderer. DrawNode hands the transform and tint down by value, while the clip is shared state in
 * clip_, narrowed around a scroll view's children and put back after them. The drawing methods
 * skip what cannot be seen, fetch a raster from a cache where they need one and pass a command to
 * Emit, which attaches the current clip. Prepare takes the same walk with preparing_ set, so
 * rasters are made but no command is kept; Record sets clip, list and budget anew and can follow
 * it at once.
 */
#include "engine/desktop/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/ScrollView.h"
#include "engine/desktop/SpriteCache.h"
#include "engine/desktop/TextRenderer.h"

namespace engine::desktop {

namespace {

// Below this a node is too small to see, and rasterising it would be pointless.
constexpr float kTinyScale = 1.0f / 256.0f;

// Scales rounded to quarter steps of a doubling (1 stays exactly 1), so a scale animation
// only needs a few rasters instead of one per frame.
float RasterStep(float scale) {
    // For 1.05 the log is about 0.07, four times that rounds to 0 and the step is 1; for 1.1 it
    // rounds to 1 and the step is 2^0.25, about 1.19. Zero would come out as zero, and DrawLabel
    // divides by a product of this, so callers turn tiny scales away first.
    return std::exp2(std::round(std::log2(scale) * 4.0f) / 4.0f);
}

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// Alpha multiplies too: 0.5 under a tint of 0.5 leaves 0.25.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Takes the corners in either order, because a negative scale swaps them; width and height still
// come out without a sign.
SDL_FRect Between(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The node's box on the canvas: its size around its pivot, through its own transform.
SDL_FRect BoxOf(const CanvasTransform& transform, Vec2 size) {
    return Between(transform.Apply({-size.x / 2.0f, -size.y / 2.0f}),
                   transform.Apply({size.x / 2.0f, size.y / 2.0f}));
}

bool Tiny(Vec2 absoluteScale) {
    // Written as a negation so that a NaN scale counts as tiny too. The signs must be off already,
    // or mirrored nodes would vanish.
    return !(absoluteScale.x >= kTinyScale && absoluteScale.y >= kTinyScale);
}

// Where a ray from the middle of the unit box, `degrees` clockwise from straight up, leaves it.
SDL_FPoint RimPoint(float degrees) {
    const double radians = double{degrees} * std::numbers::pi / 180.0;
    const double dx = std::sin(radians);
    const double dy = -std::cos(radians);
    // Stretches the direction until its longer part is 0.5, which is where it meets a side. At 45
    // degrees both parts are about 0.707, so the point is the corner (1, 0); at 90 degrees it is
    // (1, 0.5).
    const double reach = 0.5 / std::max(std::fabs(dx), std::fabs(dy));
    return {static_cast<float>(0.5 + dx * reach), static_cast<float>(0.5 + dy * reach)};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, SpriteCache& sprites, TextRenderer& text)
    : sdl_(sdl), sprites_(sprites), text_(text), turned_(sdl, sprites) {
    sprites_.ShareBudget(&budget_);
    text_.ShareBudget(&budget_);
}

// The caches were given the address of budget_, a member, so it is taken back before the member
// goes. They must outlive the renderer for these calls.
Renderer::~Renderer() {
    sprites_.ShareBudget(nullptr);
    text_.ShareBudget(nullptr);
}

void Renderer::SetOutputScale(float pixelsPerUnit) {
    // Snap, SnapEdges and DrawLabel divide by the scale, so zero must not get in. NaN fails the
    // first test, infinity the second.
    if (pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit)) {
        outputScale_ = pixelsPerUnit;
    }
}

void Renderer::Draw(const Node& root) {
    Record(root);
    list_.Execute(sdl_);
    // Record read the caller's clip before the list was played, so it can be put back here; null
    // turns clipping off.
    SDL_RenderSetClipRect(sdl_, callerClip_.enabled ? &callerClip_.rect : nullptr);
}

void Renderer::Record(const Node& root) {
    // Start from whatever the caller clipped to.
    callerClip_ = [this] {
        Clip clip;
        clip.enabled = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
        if (clip.enabled) {
            SDL_RenderGetClipRect(sdl_, &clip.rect);
            clip.area = {static_cast<float>(clip.rect.x), static_cast<float>(clip.rect.y),
                         static_cast<float>(clip.rect.w), static_cast<float>(clip.rect.h)};
        } else {
            clip.area = {0.0f, 0.0f, canvasSize.x, canvasSize.y};
        }
        return clip;
    }();
    clip_ = callerClip_;
    list_.Clear();
    budget_.Begin(rasterBudgetMs_);
    // Compared with the count after the walk: a difference means that this frame held a text back.
    const int heldBefore = text_.HeldBackCount();
    // The root is asked about its whole hierarchy, since the walk starts at it and never looks at
    // its parents.
    if (root.IsShownInHierarchy()) {
        DrawNode(root, CanvasTransform{}, Color{});
    }
    heldBackText_ = text_.HeldBackCount() != heldBefore;
    // Reached for a hidden root as well, so a frame that draws nothing still counts as a frame for
    // the caches.
    sprites_.EndFrame();
    turned_.EndFrame();
    text_.EndFrame();
}

void Renderer::HoldBackNewText(bool on) {
    text_.SetHoldBackWhenOver(on);
}

// The clock is read before each node, not during its work, so one slow raster can run past
// `until`. A false result means some nodes were not reached; a later call starts again from the
// root.
bool Renderer::Prepare(const Node& root, std::chrono::steady_clock::time_point until) {
    preparing_ = true;
    preparedAll_ = true;
    prepareUntil_ = until;
    // The last frame may have used its budget up, and rasters of other sizes would then stand in.
    // Here the deadline alone limits the work; the next Record sets the frame's limit again.
    budget_.Begin(-1.0);
    clip_ = {};
    clip_.area = {0.0f, 0.0f, canvasSize.x, canvasSize.y};
    DrawNode(root, CanvasTransform{}, Color{});
    preparing_ = false;
    return preparedAll_;
}

void Renderer::Emit(DrawList::Command command, const SDL_FRect& reach) {
    // By now the caller has fetched its texture, which is what a Prepare walk is for; only the
    // command is dropped.
    if (preparing_) {
        return;
    }
    SDL_FRect bounds{};
    if (!SDL_IntersectFRect(&reach, &clip_.area, &bounds)) {
        return;
    }
    command.bounds = bounds;
    // The list is played after the walk, when clip_ has moved on, so each command carries the clip
    // it was made under.
    command.clipped = clip_.enabled;
    command.clip = clip_.rect;
    if (command.kind == DrawList::Kind::Geometry) {
        list_.AddGeometry(command, geometry_.data(), static_cast<int>(geometry_.size()));
    } else {
        list_.Add(command);
    }
}

void Renderer::DrawNode(const Node& node, const CanvasTransform& parent, Color tint) {
    if (preparing_) {
        // Once one node has come too late, preparedAll_ stays false and the rest of the walk
        // returns at once. IsShown is not asked in this mode, which is how hidden screens are
        // reached.
        if (!preparedAll_ || std::chrono::steady_clock::now() >= prepareUntil_) {
            preparedAll_ = false;
            return;
        }
    } else if (!node.IsShown()) {
        return;
    }
    const CanvasTransform transform = parent.Child(node);
    // The tint is this call's own copy, so the shade reaches the node and its children but not its
    // siblings. A pressed button inside another is shaded twice: 0.8 * 0.8 = 0.64.
    if (const Button* button = node.GetComponent<Button>(); button != nullptr && button->pressed) {
        tint = Times(tint, {pressedShade, pressedShade, pressedShade, 1.0f});
    }
    if (const Panel* panel = node.GetComponent<Panel>()) {
        DrawPanel(*panel, transform, node.size, tint);
    }
    if (const Picture* picture = node.GetComponent<Picture>()) {
        DrawPicture(*picture, transform, node.size, tint);
    }
    for (const Drawer& drawer : drawers_) {
        if (const Component* component = drawer.find(node)) {
            DrawContext context(*this, node, transform, tint);
            drawer.draw(*component, context);
        }
    }
    if (const Label* label = node.GetComponent<Label>()) {
        DrawLabel(*label, transform, node.size, tint);
    }
    // The node's own panel, picture and label were drawn above under the outer clip; a scroll view
    // cuts its children alone.
    if (node.GetComponent<ScrollView>() == nullptr) {
        DrawChildren(node, transform, tint);
        return;
    }
    // Kept on the stack of this call, so nested scroll views each return to the clip they found.
    const Clip outside = clip_;
    if (NarrowClip(BoxOf(transform, node.size))) {
        DrawChildren(node, transform, tint);
    }
    SetClip(outside);
}

void Renderer::DrawChildren(const Node& node, const CanvasTransform& transform, Color tint) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        DrawNode(*node.Child(i), transform, tint);
    }
}

void Renderer::DrawPanel(const Panel& panel, const CanvasTransform& transform, Vec2 size,
                         Color tint) {
    DrawBox(panel.sprite, transform, size, Times(panel.background, tint), FillMethod::None, 1.0f);
}

void Renderer::DrawPicture(const Picture& picture, const CanvasTransform& transform, Vec2 size,
                           Color tint) {
    DrawBox(picture.Sprite(), transform, size, Times(picture.tint, tint), picture.fillMethod,
            picture.FillAmount());
}

// A sprite stretched over the box, or a plain colour when there is no sprite; fills keep
// the part from the left, from the bottom, or clockwise from the top.
void Renderer::DrawBox(std::string_view sprite, const CanvasTransform& transform, Vec2 size,
                       Color color, FillMethod fill, float amount) {
    const Vec2 scale{std::fabs(transform.scale.x), std::fabs(transform.scale.y)};
    // The size test is negated so that a NaN size is turned away with zero and negative ones.
    if (!(size.x > 0.0f && size.y > 0.0f) || Tiny(scale) || color.a <= 0.0f) {
        return;
    }
    if (fill != FillMethod::None && amount <= 0.0f) {
        return;
    }
    // Tested before a texture is asked for, so art wholly outside the clip costs no raster, during
    // Prepare too.
    if (!Visible(BoxOf(transform, size))) {
        return;
    }
    SDL_Texture* texture = sprite.empty() ? nullptr : SpriteTexture(sprite, size, scale);
    // A named sprite without a texture draws nothing; going on would fill the box with plain
    // colour.
    if (!sprite.empty() && texture == nullptr) {
        return;
    }
    // A full radial fill needs no fan and goes on below as an ordinary copy.
    if (fill == FillMethod::Radial && amount < 1.0f) {
        DrawRadial(texture, transform, size, color, amount);
        return;
    }
    // The kept part in the art's own unit square, top-left origin.
    float u1 = 1.0f;
    // A vertical fill of 0.25 gives v0 = 0.75: the target runs from a quarter of the height below
    // the middle down to the bottom edge, and of a texture 100 rows high the rows 75 to 99 are
    // used.
    float v0 = 0.0f;
    if (fill == FillMethod::Horizontal) {
        u1 = amount;
    } else if (fill == FillMethod::Vertical) {
        v0 = 1.0f - amount;
    }
    SDL_FRect target = Between(transform.Apply({-size.x / 2.0f, (v0 - 0.5f) * size.y}),
                               transform.Apply({(u1 - 0.5f) * size.x, size.y / 2.0f}));
    if (texture == nullptr) {
        FillRect(target, color);
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    // The height is what remains below `top`, so after rounding the part still ends on the
    // texture's last row.
    const auto top = static_cast<int>(std::lround(v0 * static_cast<float>(height)));
    const SDL_Rect part{0, top, static_cast<int>(std::lround(u1 * static_cast<float>(width))),
                        height - top};
    if (part.w <= 0 || part.h <= 0) {
        return;
    }
    // Only art without a fill method is snapped; a filled picture keeps the edges its amount
    // gives, even when full.
    if (fill == FillMethod::None && !SnapEdges(target)) {
        return;
    }
    const int flip = (transform.scale.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) |
                     (transform.scale.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
    DrawList::Command copy;
    copy.texture = texture;
    copy.hasSource = true;
    copy.source = part;
    copy.target = target;
    copy.flip = static_cast<SDL_RendererFlip>(flip);
    copy.color = ToSdl(color);
    Emit(copy, target);
}

// A fan of triangles from the middle: the rim from straight up, clockwise, through the
// corners the fill has passed. Mirroring the node mirrors the direction too.
void Renderer::DrawRadial(SDL_Texture* texture, const CanvasTransform& transform, Vec2 size,
                          Color color, float amount) {
    // Six is the most there can be: the start, four corners and the end. At 0.5 the end is 180
    // degrees, the corners at 45 and 135 are passed, and four rim points make three triangles. An
    // end exactly on a corner is added once, as the end.
    std::array<SDL_FPoint, 6> rim{};
    std::size_t count = 0;
    const float end = amount * 360.0f;
    rim[count++] = RimPoint(0.0f);
    for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        if (corner < end) {
            rim[count++] = RimPoint(corner);
        }
    }
    rim[count++] = RimPoint(end);

    const SDL_Color vertexColor = ToSdl(color);
    // One unit point gives both the position and the texture coordinate, so the art stays in place
    // while the fill grows. The transform mirrors positions only, which mirrors the art without a
    // flip flag.
    const auto vertex = [&](SDL_FPoint unit) {
        const Vec2 at = transform.Apply({(unit.x - 0.5f) * size.x, (unit.y - 0.5f) * size.y});
        return SDL_Vertex{{at.x, at.y}, vertexColor, unit};
    };
    geometry_.clear();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        geometry_.push_back(vertex({0.5f, 0.5f}));
        geometry_.push_back(vertex(rim[i]));
        geometry_.push_back(vertex(rim[i + 1]));
    }
    // The fan may cover much less than the node's box: a quarter fill touches only its upper right
    // quarter. The bounds are therefore taken from the vertices.
    float left = geometry_.front().position.x;
    float top = geometry_.front().position.y;
    float right = left;
    float bottom = top;
    for (const SDL_Vertex& corner : geometry_) {
        left = std::min(left, corner.position.x);
        top = std::min(top, corner.position.y);
        right = std::max(right, corner.position.x);
        bottom = std::max(bottom, corner.position.y);
    }
    DrawList::Command fan;
    fan.kind = DrawList::Kind::Geometry;
    fan.texture = texture;
    Emit(fan, {left, top, right - left, bottom - top});
}

void Renderer::DrawLabel(const Label& label, const CanvasTransform& transform, Vec2 size,
                         Color tint) {
    const Vec2 scale{std::fabs(transform.scale.x), std::fabs(transform.scale.y)};
    if (label.Text().empty() || Tiny(scale)) {
        return;
    }
    // Text is never mirrored: a turned figure keeps a readable caption.
    const float pixelsPerUnit = outputScale_ * RasterStep(scale.y);
    const TextTexture text = text_.Get(label, pixelsPerUnit);
    if (text.texture == nullptr) {
        return;
    }
    // The raster was made for the rounded scale, so its pixels are turned back into unscaled units
    // and then given the real scale. With an output scale of 2 and a scale of 1.1, pixelsPerUnit
    // is about 2.38; a text 238 pixels wide is about 100 units and is drawn about 110 wide.
    const float width = static_cast<float>(text.width) * scale.x / pixelsPerUnit;
    const float height = static_cast<float>(text.height) * scale.y / pixelsPerUnit;
    const SDL_FRect box = BoxOf(transform, size);
    // A text wider than its box spills over evenly: 120 units in a box of 100 start 10 units to
    // its left.
    float left = box.x + (box.w - width) / 2.0f;
    if (label.alignment == HorizontalAlign::Left) {
        left = box.x;
    } else if (label.alignment == HorizontalAlign::Right) {
        left = box.x + box.w - width;
    }
    const SDL_FRect target{Snap(left), Snap(transform.origin.y - height / 2.0f), width, height};
    // Tested only now because the text's size is known from its raster, and it may reach beyond
    // the node's box.
    if (!Visible(target)) {
        return;
    }
    Color color = tint;
    color.a *= label.color.a;
    DrawList::Command copy;
    copy.texture = text.texture;
    copy.target = target;
    copy.color = ToSdl(color);
    Emit(copy, target);
}

void Renderer::DrawPlacedSprite(std::string_view sprite, const SpriteTransform& placement,
                                Color tint) {
    const Vec2 scale{std::fabs(placement.scale.x), std::fabs(placement.scale.y)};
    const Color color = Times(placement.tint, tint);
    if (!(placement.size.x > 0.0f && placement.size.y > 0.0f) || Tiny(scale) || color.a <= 0.0f) {
        return;
    }
    const float width = placement.size.x * scale.x;
    const float height = placement.size.y * scale.y;
    // However it turns, the sprite stays within this reach of its pivot.
    const float reach = std::hypot(width, height);
    // A pivot within the art is at most a diagonal away from any corner: a sprite of 30 by 40
    // reaches 50, so the square tested is 100 on a side.
    if (!Visible(
            {placement.position.x - reach, placement.position.y - reach, 2 * reach, 2 * reach})) {
        return;
    }
    // A mirrored sprite with a negative scale is turned back again, so the two cancel out.
    const bool flipX = placement.mirror != (placement.scale.x < 0.0f);
    const bool flipY = placement.scale.y < 0.0f;
    // A flipped sprite keeps its pivot on the same point of the art.
    const Vec2 pivot{flipX ? 1.0f - placement.pivot.x : placement.pivot.x,
                     flipY ? 1.0f - placement.pivot.y : placement.pivot.y};
    if (flipX || flipY || TurnedSprites::Step(placement.rotation) != 0) {
        // Drawn from a turned copy of the raster, stretched as the raster would be.
        const int rasterWidth = RasterPixels(placement.size.x, scale.x);
        const int rasterHeight = RasterPixels(placement.size.y, scale.y);
        const TurnedSprites::Turned* turned =
            turned_.Get(sprite, rasterWidth, rasterHeight, pivot, placement.rotation, flipX, flipY);
        if (turned == nullptr) {
            return;
        }
        // Divided by the size of the raster the copy was made from, not the size asked for, as the
        // two may differ. A sprite 50 units wide from a raster of 100 pixels has 0.5 units per
        // pixel, so a turned copy 140 pixels wide covers 70 units.
        const float unitsX = width / static_cast<float>(turned->rasterWidth);
        const float unitsY = height / static_cast<float>(turned->rasterHeight);
        // On whole pixels, rounded rather than cut off, so a mirrored figure lands as the
        // mirror image of the other.
        const SDL_FRect target{Snap(placement.position.x - turned->pivot.x * unitsX),
                               Snap(placement.position.y - turned->pivot.y * unitsY),
                               static_cast<float>(turned->width) * unitsX,
                               static_cast<float>(turned->height) * unitsY};
        DrawList::Command copy;
        copy.texture = turned->texture;
        copy.target = target;
        copy.color = ToSdl(color);
        Emit(copy, target);
        return;
    }
    SDL_Texture* texture = SpriteTexture(sprite, placement.size, scale);
    if (texture == nullptr) {
        return;
    }
    const SDL_FRect target{placement.position.x - pivot.x * width,
                           placement.position.y - pivot.y * height, width, height};
    DrawList::Command copy;
    copy.texture = texture;
    copy.target = target;
    copy.color = ToSdl(color);
    Emit(copy, target);
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
    DrawList::Command fill;
    fill.kind = DrawList::Kind::Fill;
    fill.target = rect;
    fill.color = ToSdl(color);
    Emit(fill, rect);
}

bool Renderer::NarrowClip(const SDL_FRect& box) {
    SDL_FRect area{};
    if (!SDL_IntersectFRect(&clip_.area, &box, &area)) {
        return false;
    }
    // SDL clips to whole units.
    const auto left = static_cast<int>(std::lround(area.x));
    const auto top = static_cast<int>(std::lround(area.y));
    // The far edges are rounded, not the sizes, so neighbouring clips share an edge: from 10.4
    // with a width of 20.4 the clip runs from 10 to 31.
    const auto right = static_cast<int>(std::lround(area.x + area.w));
    const auto bottom = static_cast<int>(std::lround(area.y + area.h));
    if (right <= left || bottom <= top) {
        return false;
    }
    Clip narrowed;
    narrowed.enabled = true;
    narrowed.rect = {left, top, right - left, bottom - top};
    // The area takes the rounded edges too, so Visible and Emit test against what SDL will really
    // clip to.
    narrowed.area = {static_cast<float>(left), static_cast<float>(top),
                     static_cast<float>(right - left), static_cast<float>(bottom - top)};
    SetClip(narrowed);
    return true;
}

// SDL's own clip is left alone during the walk; Emit copies this one into the commands.
void Renderer::SetClip(const Clip& clip) {
    clip_ = clip;
}

bool Renderer::Visible(const SDL_FRect& rect) const {
    return rect.x < clip_.area.x + clip_.area.w && rect.x + rect.w > clip_.area.x &&
           rect.y < clip_.area.y + clip_.area.h && rect.y + rect.h > clip_.area.y;
}

// Both edges on whole pixels, so art laid edge to edge (the elevator shaft's pieces) meets
// without a gap at any window size. SDL's software renderer cuts positions and sizes down to
// whole pixels: a hair past each keeps the round trip through canvas units from losing one.
bool Renderer::SnapEdges(SDL_FRect& box) const {
    constexpr float kHair = 1.0f / 256.0f;
    const float left = std::round(box.x * outputScale_);
    const float top = std::round(box.y * outputScale_);
    const float right = std::round((box.x + box.w) * outputScale_);
    // At an output scale of 1.5 a box from 10.3 to 30.3 covers 15.45 to 45.45 pixels and becomes
    // 15 to 45. A neighbour that starts at 30.3 rounds to the same 45, so they meet.
    const float bottom = std::round((box.y + box.h) * outputScale_);
    if (right <= left || bottom <= top) {
        return false;
    }
    box = {(left + kHair) / outputScale_, (top + kHair) / outputScale_,
           (right - left + kHair) / outputScale_, (bottom - top + kHair) / outputScale_};
    return true;
}

// To whole window pixels, so an unscaled texture lands one texel per pixel.
float Renderer::Snap(float canvasUnits) const {
    return std::round(canvasUnits * outputScale_) / outputScale_;
}

SDL_Texture* Renderer::SpriteTexture(std::string_view sprite, Vec2 size, Vec2 absoluteScale) {
    return sprites_.Texture(sprite, RasterPixels(size.x, absoluteScale.x),
                            RasterPixels(size.y, absoluteScale.y));
}

int Renderer::RasterPixels(float length, float absoluteScale) const {
    return std::max(
        1, static_cast<int>(std::lround(length * outputScale_ * RasterStep(absoluteScale))));
}

}  // namespace engine::desktop
