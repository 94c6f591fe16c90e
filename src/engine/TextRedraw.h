#pragma once
// What a component implements to write its texts again when the player changes how texts read
// (the language, the notation of amounts). The scene broadcasts it to every component under
// its root with this base, in the order of the tree, so no one keeps a list of who shows what.

namespace engine {

class Node;

class TextRedraw {
public:
    // Writes again every text the component shows now. Hidden screens that write their texts
    // when they open need not.
    virtual void RedrawTexts() = 0;

    static void Broadcast(const Node& root);

protected:
    TextRedraw() = default;
    ~TextRedraw() = default;
    TextRedraw(const TextRedraw&) = default;
    TextRedraw& operator=(const TextRedraw&) = default;
};

}  // namespace engine
