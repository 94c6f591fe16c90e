#pragma once
// The boost items the player owns but has not started: one entry, and one slot on the
// inventory screen, per kind (same time, same multiplier), with how many are left. The shop
// adds to it; using a slot starts one boost of that kind through the boost manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Vec2.h"
#include "state/Database.h"
#include "state/RecordList.h"
#include "state/Singleton.h"

namespace rewards {

class InventoryItem;

class Inventory : public state::Singleton<Inventory> {
public:
    // The picture of an item, by its multiplier.
    struct ItemSprite {
        int32_t effective = 0;
        std::string sprite;
        engine::Vec2 size;
    };

    // Binds the save record's list and makes one slot per entry, in list order. Only the
    // first call counts.
    void Start(state::RecordList<state::Item>& saved);

    // Bought items: an entry of the same kind takes the count, else the item gets an entry
    // and a slot at the end. An item without time, multiplier or count is refused.
    void Add(state::Item item);
    // Takes this very entry out of the list. False when it is not there.
    bool Remove(const state::Item& item);

    // Opens the screen with the "Popup" sound, or closes it.
    void Show(bool value);

    // The first picture for `effective`; null when there is none.
    const ItemSprite* GetItemSprite(int32_t effective) const;

    // The save record's list itself.
    state::RecordList<state::Item>* items = nullptr;
    // Every slot refreshes its count on it.
    engine::Event<> onChange;
    engine::Node* popup = nullptr;
    // One slot's view; its root carries an InventoryItem, destroyed with its last item.
    engine::Template itemSlot;
    engine::Node* itemContent = nullptr;
    std::vector<ItemSprite> itemSprite;

private:
    friend class InventoryItem;

    void CreateSlot(state::Item& item);

    // Lets a slot that outlives this inventory leave its event alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool started_ = false;
};

}  // namespace rewards
