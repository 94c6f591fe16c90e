#pragma once
// One slot of the inventory screen: an item kind's boost time, its multiplier picture and how
// many are left, and the tap that starts one of them. The slot goes with the kind's last item.

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "state/Database.h"

namespace rewards {

class Inventory;

class InventoryItem : public engine::Component {
public:
    ~InventoryItem() override;

    // Shows `shown` and follows the inventory's count changes.
    void Init(Inventory& owner, state::Item& shown);
    void Display();
    void UpdateItemCount();
    // Starts one boost of this kind; the last one takes the entry and the slot with it.
    // Refused while the scene has no boost manager.
    void Use();

    // The entry shown; null after its last use.
    state::Item* item = nullptr;
    // The refresh registered on the inventory's onChange; 0 when none.
    engine::ListenerId onChange = 0;
    engine::Label* itemCount = nullptr;
    engine::Label* itemValue = nullptr;
    engine::Picture* itemIcon = nullptr;

private:
    void StopListening();

    Inventory* inventory_ = nullptr;
    std::weak_ptr<bool> inventoryAlive_;
};

}  // namespace rewards
