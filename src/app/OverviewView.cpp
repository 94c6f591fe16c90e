/*
 * Builds the overview layer with its OverviewPopup and the recipe for one station row. Build()
 * hands the popup the Row() template and the content node of the scrolling list, the two things it
 * needs to make rows later; no row is created here. Captions are bound to a localization component
 * on the window, live values and buttons to the popup itself.
 */
#include "app/OverviewView.h"

#include "app/CardList.h"
#include "app/Widgets.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ScrollView.h"
#include "localization/OverviewString.h"
#include "managers/screens/OverviewItem.h"
#include "managers/screens/OverviewPopup.h"
#include "state/GameManager.h"

namespace app {

using engine::Node;

// Faults are logged after the whole build, so those of the row template are covered as well as
// those of the layer.
managers::OverviewPopup& OverviewView::Build(Node& popups, int index, state::GameManager& game) {
    Screens shipped = Screens::Shipped();
    managers::OverviewPopup& overview = Build(shipped, popups, index, game);
    shipped.LogFault();
    return overview;
}

managers::OverviewPopup& OverviewView::Build(Screens& screens, Node& popups, int index,
                                             state::GameManager& game) {
    Node& layer = screens.Build("OverviewPopup", popups, index);
    auto& overview = layer.AddComponent<managers::OverviewPopup>(game);
    overview.overviewPopup = &layer;
    // Set as a template, because the number of rows depends on the stations, not on the screen
    // file.
    overview.overviewItemPrefab = Row(screens);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::OverviewString>();
    screens.Bind(layer, ScreenBindings()
                            .Field("title", captions.m_overview)
                            .Field("totalCaption", captions.m_tExtraction)
                            .Field("total", overview.totalExtractionText)
                            .Field("bottleneck", overview.bottleneckText)
                            .Nodes("list",
                                   [&overview](Node& list) {
                                       // Scrolling() turns the file's "list" node into a scrolling
                                       // list; rows go into the content node it returns, not into
                                       // `list`.
                                       overview.overviewContent =
                                           CardList::Scrolling(list, kRowPitch).content;
                                   })
                            .Field("activateAll", overview.activateButton)
                            .Field("activateAllCaption", captions.m_aAManager)
                            .Action("close", [&overview] { overview.Close(); })
                            .Action("activateAll", [&overview] { overview.ActiveAllManager(); })
                            .Then([&overview] {
                                // The button's faces, at the size the file gives it.
                                const engine::Vec2 size = overview.activateButton->NaturalSize();
                                // The size comes from the bound button, so this must stay in
                                // Then(). Sharing it keeps the button equally large in both faces.
                                overview.enableSprite = {"ui/button_green", size};
                                overview.disableSprite = {"ui/button_grey", size};
                            }));
    return overview;
}

// Each copy gets its own OverviewItem, and the taps capture that item, so a button acts on its own
// row. The lambda captures nothing from this call and can be kept in the template.
engine::Template OverviewView::Row(Screens& screens) {
    return screens.Template("OverviewPopup", "Row", [](Node& view) {
        auto& row = view.AddComponent<managers::OverviewItem>();
        // "seated" and "empty" are the two alternative layouts of a row, for a station with a
        // manager and one without. "activate" is listed twice: the Field hands over the button,
        // the Action handles its tap.
        return ScreenBindings()
            .Field("title", row.title)
            .Field("seated", row.assignLayout)
            .Field("avatar", row.avatarImage)
            .Field("experience", row.experience)
            .Field("skill", row.skillImage)
            .Field("effective", row.effective)
            .Field("duration", row.duration)
            .Field("performance", row.performance)
            .Field("activate", row.activateButton)
            .Field("empty", row.unassignLayout)
            .Action("activate", [&row] { row.ManagerActivate(); })
            // The "+" seat opens the station's manager screen, as its seat in the tower does.
            .Action("openSeat", [&row] { row.OpenSeat(); })
            .Then([&row] {
                // The row stores two sprite names and a single size, read from the button once it
                // is bound.
                row.readyFace = "ui/button_green";
                row.waitingFace = "ui/button_grey";
                row.faceSize = row.activateButton->NaturalSize();
            });
    });
}

}  // namespace app
