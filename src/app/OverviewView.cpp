#include "app/OverviewView.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/CardList.h"
#include "app/Layout.h"
#include "app/Widgets.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "localization/NOLTLocalization.h"
#include "localization/OverviewString.h"
#include "managers/screens/OverviewItem.h"
#include "managers/screens/OverviewPopup.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kActivateAll{280.0f, 64.0f};
constexpr float kActivateAllY = 322.0f;
constexpr float kListTop = -250.0f;
constexpr float kListBottom = 280.0f;
// Inside a row: as on a manager card, the portrait well on the left.
constexpr Vec3 kPortrait = Layout::kCardPortrait;
constexpr Vec2 kPortraitSize = Layout::kCardPortraitSize;
constexpr float kTextLeft = Layout::kCardTextLeft;
constexpr float kTextWidth = Layout::kCardTextWidth;
constexpr float kRightX = Layout::kCardButtonsX;

}  // namespace

managers::OverviewPopup& OverviewView::Build(Node& popups, int index, state::GameManager& game) {
    Node& layer = Widgets::PopupLayer(popups, "OverviewPopup");
    if (index >= 0) {
        layer.SetIndex(index);
    }
    auto& overview = layer.AddComponent<managers::OverviewPopup>(game);
    overview.overviewPopup = &layer;
    overview.overviewItemPrefab = Row();
    overview.enableSprite = {"ui/button_green", kActivateAll};
    overview.disableSprite = {"ui/button_grey", kActivateAll};

    Node& window = Widgets::Place(layer, "Window", {0, 0, 0}, kWindow);
    engine::Label& title = Widgets::Frame(window);
    auto& captions = window.AddComponent<localization::OverviewString>();
    captions.m_overview = &title;
    Widgets::CloseButton(window, [&overview] { overview.Close(); });
    const float top = -kWindow.y / 2;

    // The kitchens together: icon, caption, amount per second.
    Node& total = Widgets::Place(window, "Total", {0, top + 88, 0}, {440, 60});
    Widgets::Image(total, "Back", "ui/panel_row", {0, 0, 0}, total.size);
    Widgets::Image(total, "Icon", "icons/total", {-190, 0, 0}, {40, 40});
    captions.m_tExtraction = &Widgets::Text(total, "Caption", {-40, 0, 0}, {260, 28}, 18,
                                            Widgets::kInk, HorizontalAlign::Left);
    overview.totalExtractionText =
        &Widgets::OutlinedText(total, "Value", {150, 0, 0}, {130, 32}, 22, HorizontalAlign::Right);
    overview.totalExtractionText->color = Widgets::kGold;
    // Under the total: the stage that holds the chain back.
    overview.bottleneckText =
        &Widgets::Text(window, "Bottleneck", {0, top + 134, 0}, {440, 26}, 16);

    const float height = kListBottom - kListTop;
    Node& viewport =
        Widgets::Place(window, "List", {0, (kListTop + kListBottom) / 2, 0}, {kRow.x, height});
    Node& rows = Widgets::Place(viewport, "Rows", {0, 0, 0}, {kRow.x, height});
    auto& list = rows.AddComponent<CardList>();
    list.pitch = kRowPitch;
    list.minimumHeight = height;
    viewport.AddComponent<engine::ScrollView>().content = &rows;
    overview.overviewContent = &rows;

    engine::Button& activate =
        Widgets::ImageButton(window, "ActivateAll", "ui/button_grey", {0, kActivateAllY, 0},
                             kActivateAll, [&overview] { overview.ActiveAllManager(); });
    overview.activateButton = activate.GetNode().GetComponent<engine::Picture>();
    captions.m_aAManager = &Widgets::OutlinedText(activate.GetNode(), "Caption", {0, -1, 0},
                                                  {kActivateAll.x - 16, 40}, 22);
    return overview;
}

engine::Button& OverviewView::BuildButton(Node& bottomBar, managers::OverviewPopup& overview) {
    engine::Button& button =
        Widgets::RoundButton(bottomBar, "Overview", "icons/overview", {kButtonX, 0, 0},
                             [&overview] { overview.Show(); });
    Widgets::RoundCaption(button.GetNode(), Nolt::NOLTLocalization::getString("baroverview"));
    return button;
}

engine::Template OverviewView::Row() {
    return engine::Template("Row", [](Node& view) {
        view.size = kRow;
        view.AddComponent<engine::Picture>("ui/card", kRow);
        auto& row = view.AddComponent<managers::OverviewItem>();
        row.title = &Widgets::OutlinedText(view, "Title", {kTextLeft + kTextWidth / 2 + 40, -38, 0},
                                           {kTextWidth + 80, 26}, 20, HorizontalAlign::Left);

        Node& seated = Widgets::Place(view, "Seated", {0, 0, 0}, kRow);
        row.avatarImage =
            &Widgets::Image(seated, "Avatar", "manager_junior", kPortrait, kPortraitSize);
        row.experience = &Widgets::ColumnText(seated, "Experience", kTextLeft, -15, kTextWidth, 16);
        row.skillImage = &Widgets::Image(seated, "Skill", "skill_upgrade_cost_on",
                                         {kTextLeft + 12, 10, 0}, {24, 24});
        row.effective =
            &Widgets::ColumnText(seated, "Effective", kTextLeft + 28, 10, kTextWidth - 28, 14);
        Widgets::Image(seated, "Timer", "icons/timer", {kTextLeft + 12, 33, 0}, {20, 20});
        row.duration =
            &Widgets::ColumnText(seated, "Duration", kTextLeft + 28, 33, kTextWidth - 28, 14);
        row.performance =
            &Widgets::OutlinedText(seated, "Performance", {kRightX, -10, 0}, {110, 28}, 18);
        row.performance->color = Widgets::kGold;
        row.activateButton =
            Widgets::CardButton(seated, "Activate", "ui/button_green", {kRightX, 28, 0},
                                Nolt::NOLTLocalization::getString("activate"),
                                [&row] { row.ManagerActivate(); })
                .GetComponent<engine::Picture>();
        row.readyFace = "ui/button_green";
        row.waitingFace = "ui/button_grey";
        row.faceSize = Layout::kCardButton;
        row.assignLayout = &seated;

        Node& empty = Widgets::Place(view, "Empty", {0, 0, 0}, kRow);
        // The "+" seat opens the station's manager screen, as its seat in the tower does.
        Widgets::ImageButton(empty, "Seat", "world/manager_slot_empty", kPortrait, kPortraitSize,
                             [&row] { row.OpenSeat(); });
        Widgets::ColumnText(empty, "Text", kTextLeft, 14, kTextWidth + 80, 18)
            .SetText(Nolt::NOLTLocalization::getString("nomanager"));
        row.unassignLayout = &empty;
    });
}

}  // namespace app
