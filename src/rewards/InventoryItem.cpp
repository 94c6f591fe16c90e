/*
 * Draws one saved entry and spends it one boost at a time. Init ties the slot to an entry and
 * registers a refresh on the inventory's onChange. Display fills in the time and picture and ends
 * in UpdateItemCount, which the event also calls. Use hands a boost to the boost manager, then
 * either lowers the count or gives up listener, entry and node together.
 */
#include "rewards/InventoryItem.h"

#include <string>

#include "economy/GameUtilities.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "rewards/BoostManager.h"
#include "rewards/Inventory.h"
#include "shell/Tracking.h"

namespace rewards {

InventoryItem::~InventoryItem() {
    // The registered refresh holds a bare pointer to this slot, so it must not stay behind.
    StopListening();
}

void InventoryItem::Init(Inventory& owner, state::Item& shown) {
    // Done while inventory_ still names the previous owner; a repeated Init would otherwise leave
    // two refreshes registered.
    StopListening();
    inventory_ = &owner;
    inventoryAlive_ = owner.alive_;
    item = &shown;
    onChange = owner.onChange.Add([this] { UpdateItemCount(); });
    Display();
}

void InventoryItem::Display() {
    if (!item) {
        return;
    }
    if (itemValue) {
        economy::GameUtilities::String::ToText(*itemValue,
                                               Nolt::NOLTLocalization::getDuration(item->duration));
    }
    if (itemIcon && inventory_) {
        // A multiplier without a picture shows an empty icon.
        if (const Inventory::ItemSprite* sprite = inventory_->GetItemSprite(item->effective)) {
            itemIcon->SetSprite(sprite->sprite, sprite->size);
        } else {
            itemIcon->SetSprite({}, {});
        }
        itemIcon->ResizeToNaturalSize();
    }
    UpdateItemCount();
}

void InventoryItem::UpdateItemCount() {
    if (item && itemCount) {
        economy::GameUtilities::String::ToText(
            *itemCount,
            Nolt::NOLTLocalization::getString("left") + ": " + std::to_string(item->itemCount));
    }
}

void InventoryItem::Use() {
    BoostManager* boosts = BoostManager::Live();
    if (!item || !inventory_ || inventoryAlive_.expired() || !boosts) {
        return;
    }
    // Built from the entry before Remove below can take that entry away. A count of 3 then drops
    // to 2 and the slot stays; at 1 the entry goes, and the null item turns the last refresh into
    // a no-op.
    boosts->AddBoostItem(state::Boost{item->duration, item->effective, item->duration});

    if (item->itemCount <= 1) {
        StopListening();
        inventory_->Remove(*item);
        item = nullptr;
        if (engine::Scene* scene = GetNode().GetScene()) {
            scene->Destroy(GetNode());
        }
    } else {
        --item->itemCount;
    }
    UpdateItemCount();
    shell::Tracking::Instance().UI_Interaction("InventoryPopup", "UseBoostItem");
}

void InventoryItem::StopListening() {
    // inventory_ is a plain pointer, so the weak flag is asked before it is followed.
    if (onChange != 0 && inventory_ && !inventoryAlive_.expired()) {
        inventory_->onChange.Remove(onChange);
    }
    onChange = 0;
}

}  // namespace rewards
