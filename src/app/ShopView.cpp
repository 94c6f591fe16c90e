#include "app/ShopView.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/Layout.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "localization/NOLTLocalization.h"
#include "localization/ShopeeString.h"
#include "rewards/ShopManager.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The catalogue. Cash is counted in instant-cash amounts (an hour of idle income each).
struct CoinOffer {
    int32_t value;
    int32_t price;
    const char* icon;
};
constexpr std::array<CoinOffer, 3> kCoins = {{
    {1, 10, "icons/cash"},
    {10, 80, "icons/cash_stack"},
    {24, 180, "icons/cash_bag"},
}};

// Two rows, an hour and twelve hours, of the same three multipliers.
constexpr int32_t kHour = 3600;
constexpr std::array<int32_t, 2> kBoostTimes = {kHour, 12 * kHour};
constexpr std::array<int32_t, 3> kBoostMultipliers = {2, 3, 5};
constexpr std::array<std::array<int32_t, 3>, 2> kBoostPrices = {{{20, 30, 45}, {150, 220, 320}}};

struct DiamondOffer {
    const char* id;
    int32_t value;
    float price;
    const char* icon;
};
constexpr std::array<DiamondOffer, 3> kDiamonds = {{
    {"kt_diamonds_100", 100, 0.99f, "icons/diamond"},
    {"kt_diamonds_550", 550, 4.99f, "icons/diamond_pile"},
    {"kt_diamonds_1200", 1200, 9.99f, "icons/diamond_pile"},
}};

struct PackOffer {
    const char* id;
    float price;
    const char* icon;
    const char* name;
    const char* note;
};
constexpr std::array<PackOffer, 2> kPacks = {{
    {"onlinepack", 4.99f, "icons/pack_online", "packonline", "packonlinenote"},
    {"offlinepack", 2.99f, "icons/pack_offline", "packoffline", "packofflinenote"},
}};

// Three cards side by side.
constexpr std::array<float, 3> kColumns = {-140.0f, 0.0f, 140.0f};
constexpr float kWidth = 420.0f;
constexpr float kHeadingHalf = 22.0f;
constexpr float kCardHalf = ShopView::kCard.y / 2;
constexpr float kRowGap = 12.0f;
constexpr float kSectionGap = 24.0f;
// The top of a section's first row of cards, below its heading.
constexpr float kFirstRow = kHeadingHalf + 10.0f + kCardHalf;
// The list's top edge in the window, and where a section's heading lands after a jump.
constexpr float kListTop = -240.0f;
constexpr float kJumpMargin = 30.0f;

Node& Section(Node& top, std::string name, float y, std::string title,
              engine::Label** caption = nullptr) {
    Node& section = Widgets::Place(top, std::move(name), {0, y, 0}, {kWidth, 2 * kHeadingHalf});
    Node& heading =
        Widgets::Image(section, "Heading", "ui/section_heading", {0, 0, 0}, section.size).GetNode();
    engine::Label& label = Widgets::OutlinedText(heading, "Title", {0, -3, 0}, {320, 32}, 24);
    label.SetText(std::move(title));
    if (caption) {
        *caption = &label;
    }
    return section;
}

Node& Card(Node& parent, std::string name, Vec3 position, std::string icon) {
    Node& card = Widgets::Image(parent, std::move(name), "ui/shop_card", position, ShopView::kCard)
                     .GetNode();
    Widgets::Image(card, "Icon", std::move(icon), {0, -32, 0}, {56, 56});
    return card;
}

// The price plate on a card's foot: diamonds with their icon, or a display price.
engine::Label& DiamondPrice(Node& card, std::function<void()> buy) {
    engine::Button& button = Widgets::ImageButton(card, "Buy", "ui/button_yellow", {0, 57, 0},
                                                  {110, 34}, std::move(buy));
    Widgets::Image(button.GetNode(), "Diamond", "icons/diamond", {-32, -1, 0}, {22, 22});
    return Widgets::OutlinedText(button.GetNode(), "Price", {12, -2, 0}, {66, 26}, 20);
}

engine::Label& MoneyPrice(Node& parent, Vec3 position, Vec2 size, std::function<void()> buy) {
    engine::Button& button =
        Widgets::ImageButton(parent, "Buy", "ui/button_blue", position, size, std::move(buy));
    return Widgets::OutlinedText(button.GetNode(), "Price", {0, -2, 0}, {size.x - 16, 28}, 22);
}

}  // namespace

rewards::ShopManager& ShopView::Build(engine::Scene& scene,
                                      const economy::Configuration& configuration, Hooks hooks) {
    Node* popups = scene.Find("/Popups");
    if (!popups) {
        popups = &scene.Root().AddChild("Popups");
    }
    rewards::ShopManager& shop =
        BuildPopup(*popups, Widgets::BelowConfirm(*popups), configuration, std::move(hooks));
    if (Node* bottomBar = scene.Find("/BottomBar")) {
        BuildButton(*bottomBar, shop);
    }
    return shop;
}

void ShopView::BuildButton(Node& bottomBar, rewards::ShopManager& shop) {
    Node& root = Widgets::Place(bottomBar, "Shop", {kButtonX, 0, 0}, Layout::kRoundButton);
    engine::Button& button =
        Widgets::ImageButton(root, "Button", "ui/button_round", {0, 0, 0}, Layout::kRoundButton,
                             [&shop] { shop.ShowPopup(true); });
    Widgets::Image(button.GetNode(), "Icon", "icons/shop", {0, -1, 0}, {44, 44});
    Widgets::OutlinedText(root, "Title", {0, Layout::kRoundCaptionY, 0}, {100, 22}, 16)
        .SetText(Nolt::NOLTLocalization::getString("shop"));
}

void ShopView::BuildBar(Node& window, localization::ShopeeString& captions) {
    auto& game = state::GameManager::Instance();
    struct Pill {
        const char* name;
        float x;
        const char* icon;
        engine::Label** caption;
        engine::Label** value;
    };
    for (const Pill& pill :
         {Pill{"Cash", -108, "icons/cash", &captions.m_barCash, &game.shopScreenCash},
          Pill{"Diamond", 108, "icons/diamond", &captions.m_barDiamond, &game.shopScreenDiamond}}) {
        Node& node = Widgets::Place(window, pill.name, {pill.x, -kWindow.y / 2 + 84, 0}, {200, 56});
        Widgets::Image(node, "Back", "ui/toast", {0, 0, 0}, node.size);
        Widgets::Image(node, "Icon", pill.icon, {-74, 0, 0}, {40, 40});
        *pill.caption = &Widgets::Text(node, "Title", {18, -13, 0}, {130, 20}, 14, Widgets::kCream,
                                       HorizontalAlign::Left);
        *pill.value =
            &Widgets::OutlinedText(node, "Value", {18, 9, 0}, {130, 30}, 22, HorizontalAlign::Left);
    }
}

float ShopView::BuildCoins(Node& section, rewards::ShopManager& shop) {
    for (int32_t i = 0; i < static_cast<int32_t>(kCoins.size()); ++i) {
        const CoinOffer& offer = kCoins[static_cast<std::size_t>(i)];
        Node& card = Card(section, "Coin" + std::to_string(i + 1),
                          {kColumns[static_cast<std::size_t>(i)], kFirstRow, 0}, offer.icon);
        rewards::CoinProduct product{offer.value, offer.price, nullptr, nullptr};
        product.valueLabel = &Widgets::Text(card, "Value", {0, 14, 0}, {120, 30}, 24);
        product.priceLabel = &DiamondPrice(card, [&shop, i] { shop.BuyCoin(i); });
        shop.coinProduct.push_back(product);
    }
    return kFirstRow + kCardHalf + kSectionGap + kHeadingHalf;
}

float ShopView::BuildBoosts(Node& section, rewards::ShopManager& shop,
                            localization::ShopeeString& captions) {
    const std::array<std::array<engine::Label**, 3>, 2> titles = {{
        {&captions.m_1Hour1, &captions.m_1Hour2, &captions.m_1Hour3},
        {&captions.m_12Hours1, &captions.m_12Hours2, &captions.m_12Hours3},
    }};
    float rowY = kFirstRow;
    for (std::size_t row = 0; row < kBoostTimes.size(); ++row) {
        for (std::size_t column = 0; column < kBoostMultipliers.size(); ++column) {
            const int32_t index = static_cast<int32_t>(shop.boostProduct.size());
            const int32_t multiplier = kBoostMultipliers[column];
            Node& card =
                Card(section, "Boost" + std::to_string(index + 1), {kColumns[column], rowY, 0},
                     "icons/boost_x" + std::to_string(multiplier));
            rewards::BoostProduct product{kBoostTimes[row], multiplier, kBoostPrices[row][column],
                                          nullptr, nullptr};
            *titles[row][column] = &Widgets::Text(card, "Title", {0, 16, 0}, {120, 26}, 20);
            // The time as a tag over the icon's corner.
            product.valueLabel = &Widgets::OutlinedText(card, "Value", {26, -70, 0}, {64, 22}, 16);
            product.valueLabel->color = Widgets::kGold;
            product.priceLabel = &DiamondPrice(card, [&shop, index] { shop.BuyBoost(index); });
            shop.boostProduct.push_back(product);
        }
        rowY += ShopView::kCard.y + kRowGap;
    }
    return rowY - kRowGap - kCardHalf + kSectionGap + kHeadingHalf;
}

float ShopView::BuildDiamonds(Node& section, rewards::ShopManager& shop,
                              localization::ShopeeString& captions,
                              std::function<void()> openFreeDiamonds) {
    constexpr float kFreeHalf = 50.0f;
    const float freeY = kHeadingHalf + 10.0f + kFreeHalf;
    Node& free = Widgets::Image(section, "Free", "ui/card", {0, freeY, 0}, {kWidth, 2 * kFreeHalf})
                     .GetNode();
    Widgets::Image(free, "Icon", "icons/gift", {-150, 0, 0}, {64, 64});
    captions.m_free = &Widgets::Text(free, "Title", {-20, 0, 0}, {180, 36}, 28, Widgets::kInk,
                                     HorizontalAlign::Left);
    engine::Button& get = Widgets::ImageButton(free, "Get", "ui/button_green", {134, 0, 0},
                                               {124, 48}, [open = std::move(openFreeDiamonds)] {
                                                   if (open) {
                                                       open();
                                                   }
                                               });
    captions.m_get = &Widgets::OutlinedText(get.GetNode(), "Caption", {0, -2, 0}, {110, 32}, 24);

    const float rowY = freeY + kFreeHalf + kRowGap + kCardHalf;
    for (int32_t i = 0; i < static_cast<int32_t>(kDiamonds.size()); ++i) {
        const DiamondOffer& offer = kDiamonds[static_cast<std::size_t>(i)];
        Node& card = Card(section, "Diamond" + std::to_string(i + 1),
                          {kColumns[static_cast<std::size_t>(i)], rowY, 0}, offer.icon);
        rewards::DiamondProduct product{offer.id, offer.value, offer.price, nullptr, nullptr};
        product.valueLabel = &Widgets::Text(card, "Value", {0, 14, 0}, {120, 30}, 24);
        product.priceLabel =
            &MoneyPrice(card, {0, 57, 0}, {110, 34}, [&shop, i] { shop.BuyDiamond(i); });
        shop.diamondProduct.push_back(product);
    }
    return rowY + kCardHalf + kSectionGap + kHeadingHalf;
}

float ShopView::BuildPacks(Node& section, rewards::ShopManager& shop,
                           const economy::Configuration& configuration) {
    constexpr float kPackHalf = 56.0f;
    const std::array<int32_t, 2> multipliers = {configuration.boost.onlineBoostEffective,
                                                configuration.boost.offlineBoostEffective};
    float y = kHeadingHalf + 10.0f + kPackHalf;
    for (int32_t i = 0; i < static_cast<int32_t>(kPacks.size()); ++i) {
        const PackOffer& offer = kPacks[static_cast<std::size_t>(i)];
        Node& card = Widgets::Image(section, "Pack" + std::to_string(i + 1), "ui/card", {0, y, 0},
                                    {kWidth, 2 * kPackHalf})
                         .GetNode();
        Widgets::Image(card, "Icon", offer.icon, {-150, -2, 0}, {76, 76});
        Node& badge =
            Widgets::Image(card, "Multiplier", "ui/boost_badge", {-122, 32, 0}, {52, 28}).GetNode();
        Widgets::OutlinedText(badge, "Value", {0, -1, 0}, {48, 24}, 17)
            .SetText("x" + std::to_string(multipliers[static_cast<std::size_t>(i)]));
        Widgets::Text(card, "Name", {-2, -24, 0}, {180, 30}, 22, Widgets::kInk,
                      HorizontalAlign::Left)
            .SetText(Nolt::NOLTLocalization::getString(offer.name));
        engine::Label& note = Widgets::Text(card, "Note", {-2, 14, 0}, {180, 44}, 15, Widgets::kInk,
                                            HorizontalAlign::Left);
        note.wrapWidth = 180;
        note.SetText(Nolt::NOLTLocalization::getString(offer.note));
        rewards::PackProduct product{offer.id, offer.price, nullptr, &card};
        product.priceLabel =
            &MoneyPrice(card, {142, 0, 0}, {110, 46}, [&shop, i] { shop.BuyPack(i); });
        shop.packProduct.push_back(product);
        y += 2 * kPackHalf + kRowGap;
    }
    return y - kRowGap - kPackHalf + kSectionGap + kHeadingHalf;
}

rewards::ShopManager& ShopView::BuildPopup(Node& popups, int index,
                                           const economy::Configuration& configuration,
                                           Hooks hooks) {
    Node& layer = Widgets::PopupLayer(popups, "Shop");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& shop = layer.AddComponent<rewards::ShopManager>();
    shop.targetPopup = &layer;

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    Widgets::Frame(window).SetText(Nolt::NOLTLocalization::getString("shop"));
    auto& captions = window.AddComponent<localization::ShopeeString>();
    Widgets::CloseButton(window, [&shop] { shop.ShowPopup(false); });
    BuildBar(window, captions);

    // The list below the bar and the section buttons, down to the window's foot.
    const float listBottom = kWindow.y / 2 - 30;
    Node& list = Widgets::Place(window, "List", {0, (kListTop + listBottom) / 2, 0},
                                {kWidth + 8, listBottom - kListTop});
    auto& scroll = list.AddComponent<engine::ScrollView>();
    Node& content = Widgets::Place(list, "Content", {0, 0, 0}, {kWidth, 0});
    scroll.content = &content;
    shop.shopRectransform = &scroll;
    shop.sectionOffset = kJumpMargin;
    // Sections hang from the content's top edge; the content's height is known at the end.
    Node& sections = Widgets::Place(content, "Sections", {0, 0, 0}, {kWidth, 0});

    float y = kJumpMargin;
    Node& coins = Section(sections, "Coins", y, Nolt::NOLTLocalization::getString("cash"));
    y += BuildCoins(coins, shop);
    Node& boosts = Section(sections, "Boosts", y, {}, &captions.m_boost);
    y += BuildBoosts(boosts, shop, captions);
    Node& diamonds = Section(sections, "Diamonds", y, {}, &captions.m_diamond);
    y += BuildDiamonds(diamonds, shop, captions, std::move(hooks.openFreeDiamonds));
    Node& packs = Section(sections, "Packs", y, Nolt::NOLTLocalization::getString("packs"));
    shop.packHeader = packs.Find("Heading");
    y += BuildPacks(packs, shop, configuration);
    content.size.y = y - kHeadingHalf - kSectionGap + 16;
    sections.position.y = -content.size.y / 2;
    scroll.ScrollTo({0, 0});

    // The section buttons between the bar and the list.
    struct Tab {
        const char* name;
        Node* section;
        std::string caption;
    };
    const std::array<Tab, 4> tabs = {
        {{"CoinsTab", &coins, Nolt::NOLTLocalization::getString("cash")},
         {"BoostsTab", &boosts, Nolt::NOLTLocalization::getString("boost")},
         {"DiamondsTab", &diamonds, Nolt::NOLTLocalization::getString("diamond")},
         {"PacksTab", &packs, Nolt::NOLTLocalization::getString("packs")}}};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs[i];
        const float x = -156.0f + 104.0f * static_cast<float>(i);
        engine::Button& button =
            Widgets::ImageButton(window, tab.name, "ui/tab", {x, kListTop - 26, 0}, {100, 46},
                                 [&shop, section = tab.section] { shop.MoveToBoth(*section); });
        Widgets::Text(button.GetNode(), "Caption", {0, 2, 0}, {92, 26}, 18).SetText(tab.caption);
    }

    shop.coinItemPool = hooks.coinItemPool;
    shop.coinTargetLabel = hooks.coinTarget
                               ? hooks.coinTarget
                               : &state::GameManager::Instance().shopScreenCash->GetNode();
    return shop;
}

}  // namespace app
