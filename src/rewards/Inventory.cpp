/*
 * Keeps one list entry and one slot view per kind of boost item. Start binds the saved list, which
 * must outlive its use here, and builds the slots. Add either raises the count of a matching entry
 * and tells the slots through onChange, or appends an entry with a new slot. Until Start has run,
 * Add and Remove refuse.
 */
#include "rewards/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "rewards/InventoryItem.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"

namespace rewards {

void Inventory::Start(state::RecordList<state::Item>& saved) {
    if (started_) {
        return;
    }
    started_ = true;
    items = &saved;
    for (state::Item& item : *items) {
        CreateSlot(item);
    }
}

void Inventory::Add(state::Item item) {
    if (!items || item.duration <= 0 || item.effective < 1 || item.itemCount < 1) {
        return;
    }
    for (state::Item& owned : *items) {
        if (owned.effective == item.effective && owned.duration == item.duration) {
            // Summed in 64 bits because two valid 32-bit counts can overflow: 3 owned plus 2 gives
            // 5, while 2147483647 plus 1 stays at 2147483647.
            const int64_t count = int64_t{owned.itemCount} + item.itemCount;
            owned.itemCount =
                static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
            onChange.Raise();
            return;
        }
    }
    // The slot keeps a pointer to its entry, so it gets the stored one, not the parameter that
    // dies on return.
    CreateSlot(items->push_back(item));
}

bool Inventory::Remove(const state::Item& item) {
    return items && items->Remove(item);
}

void Inventory::Show(bool value) {
    if (!popup) {
        return;
    }
    if (value) {
        shell::Popup::Open(popup, [this] { Show(false); });
    } else {
        popup->Hide();
        shell::Tracking::Instance().UI_Interaction("InventoryPopup", "ClosePopup");
    }
}

const Inventory::ItemSprite* Inventory::GetItemSprite(int32_t effective) const {
    const auto match =
        std::find_if(itemSprite.begin(), itemSprite.end(),
                     [effective](const ItemSprite& entry) { return entry.effective == effective; });
    return match != itemSprite.end() ? &*match : nullptr;
}

void Inventory::CreateSlot(state::Item& item) {
    // Without a screen the entry is kept all the same; it shows in a scene that has one.
    if (!itemContent || !itemSlot.HasBuilder()) {
        return;
    }
    engine::Node& view = itemSlot.Instantiate(*itemContent);
    InventoryItem* slot = view.GetComponentInChildren<InventoryItem>();
    if (!slot) {
        engine::Log::Current().Error("Inventory: the slot template carries no InventoryItem");
        // Without the component the view cannot show the item, so it is taken down again; the
        // entry stays in the list.
        if (engine::Scene* scene = view.GetScene()) {
            scene->Destroy(view);
        }
        return;
    }
    slot->Init(*this, item);
}

}  // namespace rewards
