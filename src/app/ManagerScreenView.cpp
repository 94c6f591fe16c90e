#include "app/ManagerScreenView.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/CardList.h"
#include "app/Layout.h"
#include "app/TutorialHint.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "localization/ManagerString.h"
#include "localization/NOLTLocalization.h"
#include "localization/SellString.h"
#include "managers/screens/ManagerItem.h"
#include "managers/screens/ManagerPopup.h"
#include "managers/screens/SellManagerPopup.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kHireButton{200.0f, 64.0f};
constexpr float kHireY = 322.0f;
constexpr float kHireX = 110.0f;
// The list of waiting managers: under the seated card, down to the hire buttons.
constexpr float kListTop = -150.0f;
constexpr float kListBottom = 272.0f;
// Inside a card: the portrait well on the left, a text column, the buttons on the right.
constexpr Vec3 kPortrait = Layout::kCardPortrait;
constexpr Vec2 kPortraitSize = Layout::kCardPortraitSize;
constexpr float kTextLeft = Layout::kCardTextLeft;
constexpr float kTextWidth = Layout::kCardTextWidth;
constexpr float kButtonsX = Layout::kCardButtonsX;
// How much further in an indented caption's box starts than a plain caption's.
constexpr float kIconClearance = 6.0f;

engine::Label& Caption(Node& button, float fontSize) {
    const Vec2 size = button.size;
    return Widgets::OutlinedText(button, "Caption", {0, -1, 0}, {size.x - 12, size.y - 8},
                                 fontSize);
}

// A card button whose caption its caption component fills with an indent: the indent leaves
// room for the icon at the button's left edge.
engine::Label* IndentedCaption(Node& button, std::string icon) {
    Node* caption = button.Find("Caption");
    engine::Label* label = caption ? caption->GetComponent<engine::Label>() : nullptr;
    if (label) {
        label->alignment = HorizontalAlign::Left;
        label->fontSize = 15;
        // The indent's spaces are narrower in the Chinese face: the box itself starts a little
        // further in, so no caption reaches under the icon.
        caption->position.x += kIconClearance / 2;
        caption->size.x -= kIconClearance;
    }
    Widgets::Image(button, "Icon", std::move(icon), {-button.size.x / 2 + 12, 0, 0}, {18, 18});
    return label;
}

}  // namespace

ManagerScreenView::Parts ManagerScreenView::Build(Node& popups, int index,
                                                  state::GameManager& game) {
    Node& screenLayer = Widgets::PopupLayer(popups, "ManagerPopup");
    Node& saleLayer = Widgets::PopupLayer(popups, "SellManagerPopup");
    if (index >= 0) {
        screenLayer.SetIndex(index);
        saleLayer.SetIndex(index + 1);
    }
    Parts parts;
    parts.screen = &BuildScreen(screenLayer, game);
    parts.sale = &BuildSale(saleLayer, game);
    parts.screen->sellManager = parts.sale;
    return parts;
}

managers::ManagerPopup& ManagerScreenView::BuildScreen(Node& layer, state::GameManager& game) {
    auto& screen = layer.AddComponent<managers::ManagerPopup>(game);
    screen.targetPopup = &layer;
    screen.managerItem = Card();
    screen.enableSprite = {"ui/button_green", kHireButton};
    screen.disableSprite = {"ui/button_grey", kHireButton};

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    auto& captions = window.AddComponent<localization::ManagerString>();
    captions.m_manage = &Widgets::Frame(window);
    screen.titleText = captions.m_manage;
    Widgets::CloseButton(window, [&screen] { screen.Close(); });
    BuildLists(window, screen);
    BuildHireButtons(window, screen, captions);
    return screen;
}

// The seat on top, the managers waiting for one below it, each under its caption.
void ManagerScreenView::BuildLists(Node& window, managers::ManagerPopup& screen) {
    constexpr float kSeatY = -248.0f;
    Widgets::Text(window, "OnDuty", {8, kSeatY - 84, 0}, {kCard.x - 20, 26}, 20, Widgets::kInk,
                  HorizontalAlign::Left)
        .SetText(Nolt::NOLTLocalization::getString("onduty"));
    // Behind the seated card: what an empty seat looks like.
    Node& vacant = Widgets::Place(window, "Vacant", {0, kSeatY, 0}, kCard);
    Widgets::Image(vacant, "Seat", "world/manager_slot_empty", kPortrait, kPortraitSize);
    Widgets::Text(vacant, "Text", {40, 0, 0}, {280, 30}, 20)
        .SetText(Nolt::NOLTLocalization::getString("nomanager"));
    Node& seated = Widgets::Place(window, "Seated", {0, kSeatY, 0}, {kCard.x, kCardPitch});
    seated.AddComponent<CardList>().pitch = kCardPitch;
    screen.assignContent = &seated;

    Widgets::Text(window, "Available", {8, kListTop - 16, 0}, {kCard.x - 20, 26}, 20, Widgets::kInk,
                  HorizontalAlign::Left)
        .SetText(Nolt::NOLTLocalization::getString("available"));
    const float height = kListBottom - kListTop;
    Node& viewport =
        Widgets::Place(window, "List", {0, (kListTop + kListBottom) / 2, 0}, {kCard.x, height});
    Node& cards = Widgets::Place(viewport, "Cards", {0, 0, 0}, {kCard.x, height});
    auto& list = cards.AddComponent<CardList>();
    list.pitch = kCardPitch;
    list.minimumHeight = height;
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    scroll.content = &cards;
    screen.unassignContent = &cards;
    screen.unassignScroll = &scroll;
}

// Cash on the left with the next price on its face, the video hire on the right; the hand of
// the hire step points at the cash button.
void ManagerScreenView::BuildHireButtons(Node& window, managers::ManagerPopup& screen,
                                         localization::ManagerString& captions) {
    engine::Button& hire =
        Widgets::ImageButton(window, "Hire", "ui/button_green", {-kHireX, kHireY, 0}, kHireButton,
                             [&screen] { screen.HireManager(false); });
    Node& face = hire.GetNode();
    screen.hireManagerButton = face.GetComponent<engine::Picture>();
    captions.m_hManager = &Widgets::OutlinedText(face, "Caption", {0, -13, 0}, {184, 24}, 18);
    Widgets::Image(face, "Cash", "icons/cash", {-50, 13, 0}, {24, 24});
    screen.managerPriceText = &Widgets::OutlinedText(face, "Price", {14, 13, 0}, {110, 26}, 20);
    screen.managerPriceText->color = Widgets::kGold;

    engine::Button& special =
        Widgets::ImageButton(window, "HireSpecial", "ui/button_yellow", {kHireX, kHireY, 0},
                             kHireButton, [&screen] { screen.HireManager(true); });
    Node& video = special.GetNode();
    Widgets::Image(video, "Video", "icons/video", {-72, 0, 0}, {40, 40});
    captions.m_hSManager = &Widgets::OutlinedText(video, "Caption", {18, 0, 0}, {140, 52}, 16);
    captions.m_hSManager->wrapWidth = 140;
    // Revealed by the hire step of the tutorial.
    video.Hide();
    screen.hireSpecialButton = &video;

    screen.tutorial_6 =
        &TutorialHint::Build(window, "Tutorial6", {-kHireX, kHireY + kHireButton.y / 2 - 6, 0});
}

engine::Template ManagerScreenView::Card() {
    return engine::Template("Card", [](Node& view) {
        view.size = kCard;
        view.AddComponent<engine::Picture>("ui/card", kCard);
        auto& card = view.AddComponent<managers::ManagerItem>();
        card.avatarImage =
            &Widgets::Image(view, "Avatar", "manager_junior", kPortrait, kPortraitSize);
        card.experienceText =
            &Widgets::OutlinedText(view, "Experience", {kTextLeft + kTextWidth / 2, -32, 0},
                                   {kTextWidth, 26}, 20, HorizontalAlign::Left);
        card.skillImage = &Widgets::Image(view, "Skill", "skill_upgrade_cost_on",
                                          {kTextLeft + 14, 2, 0}, {28, 28});
        card.effectiveText =
            &Widgets::ColumnText(view, "Effective", kTextLeft + 32, 2, kTextWidth - 32, 15);
        Widgets::Image(view, "Timer", "icons/timer", {kTextLeft + 14, 32, 0}, {24, 24});
        card.durationText =
            &Widgets::ColumnText(view, "Duration", kTextLeft + 32, 32, kTextWidth - 32, 15);

        // Seated: take out, or use the skill. Waiting: put in this station's seat, or sell.
        // The assign and unassign captions come from the card's own caption component.
        auto& captions = view.AddComponent<localization::ManagerString>();
        Node& seated = Widgets::Place(view, "Seated", {0, 0, 0}, kCard);
        captions.m_uManager = IndentedCaption(
            Widgets::CardButton(seated, "Unassign", "ui/button_blue", {kButtonsX, -24, 0}, {},
                                [&card] { card.Unassign(); }),
            "icons/close");
        Widgets::CardButton(seated, "Activate", "ui/button_green", {kButtonsX, 24, 0},
                            Nolt::NOLTLocalization::getString("activate"),
                            [&card] { card.Activate(); });
        card.assignedLayout = &seated;
        Node& waiting = Widgets::Place(view, "Waiting", {0, 0, 0}, kCard);
        captions.m_aManger = IndentedCaption(
            Widgets::CardButton(waiting, "Assign", "ui/button_green", {kButtonsX, -24, 0}, {},
                                [&card] { card.Assign(); }),
            "icons/check");
        Widgets::CardButton(waiting, "Sell", "ui/button_red", {kButtonsX, 24, 0},
                            Nolt::NOLTLocalization::getString("sell"), [&card] { card.Sell(); });
        card.unassignLayout = &waiting;
        captions.Start();
    });
}

// The manager on the left, what it was hired for in the middle, the two offers at the bottom.
managers::SellManagerPopup& ManagerScreenView::BuildSale(Node& layer, state::GameManager& game) {
    auto& sale = layer.AddComponent<managers::SellManagerPopup>(game);
    sale.popup = &layer;
    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kSaleWindow);
    auto& captions = window.AddComponent<localization::SellString>();
    captions.m_sManager = &Widgets::Frame(window);
    Widgets::CloseButton(window, [&sale] { sale.Cancel(); });

    constexpr float kTop = -110.0f;
    sale.avatarImage =
        &Widgets::Image(window, "Avatar", "manager_junior", {-140, kTop + 24, 0}, {96, 96});
    sale.experience = &Widgets::OutlinedText(window, "Experience", {60, kTop - 10, 0}, {220, 28},
                                             22, HorizontalAlign::Left);
    sale.skillIamge =
        &Widgets::Image(window, "Skill", "skill_upgrade_cost_on", {-36, kTop + 26, 0}, {32, 32});
    sale.effective = &Widgets::Text(window, "Effective", {92, kTop + 26, 0}, {200, 26}, 17,
                                    Widgets::kInk, HorizontalAlign::Left);
    Widgets::Image(window, "Timer", "icons/timer", {-36, kTop + 60, 0}, {28, 28});
    sale.duration = &Widgets::Text(window, "Duration", {92, kTop + 60, 0}, {200, 26}, 17,
                                   Widgets::kInk, HorizontalAlign::Left);

    captions.m_yHT = &Widgets::Text(window, "HiredFor", {0, 20, 0}, {380, 28}, 20);
    Widgets::Image(window, "Cash", "icons/cash", {-60, 60, 0}, {36, 36});
    sale.price = &Widgets::OutlinedText(window, "Price", {30, 60, 0}, {140, 40}, 30);
    sale.price->color = Widgets::kGold;

    constexpr float kOffersY = 160.0f;
    Node& half = Widgets::ImageButton(window, "SellHalf", "ui/button_blue", {-106, kOffersY, 0},
                                      kHireButton, [&sale] { sale.Sell(false); })
                     .GetNode();
    captions.m_sf50 = &Caption(half, 20);
    sale.sellHalfButton = &half;
    sale.sellHalfBeside = half.position;
    sale.sellHalfAlone = {0, kOffersY, 0};
    Node& full = Widgets::ImageButton(window, "SellFull", "ui/button_yellow", {106, kOffersY, 0},
                                      kHireButton, [&sale] { sale.Sell(true); })
                     .GetNode();
    sale.sellFullButton = &full;
    Widgets::Image(full, "Video", "icons/video", {-74, 0, 0}, {36, 36});
    captions.m_sf100 = &Widgets::OutlinedText(full, "Caption", {16, -1, 0}, {150, 50}, 18);
    captions.m_sf100->wrapWidth = 150;
    return sale;
}

}  // namespace app
