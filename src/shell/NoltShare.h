#pragma once
// A share button: hands a subject and a body text to the host application, which offers them
// to the player's share targets (the desktop host copies them to the clipboard). Sits on the
// node of the button it serves.

#include <optional>
#include <string>

#include "engine/Component.h"

namespace Nolt {

class NoltShare : public engine::Component {
public:
    // Connects the button on this node. Once, after wiring.
    void Start();

    void setShareInfo(std::optional<std::string> subject, std::optional<std::string> body);

    // The button: asks the host to share. Texts never set are shared as empty texts.
    void onClick();

    std::optional<std::string> m_shareSubject;
    std::optional<std::string> m_shareBody;
};

}  // namespace Nolt
