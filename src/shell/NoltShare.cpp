/*
 * Connects the button on its own node to the host's share call, reading the two stored texts at
 * the click.
 */
#include "shell/NoltShare.h"

#include <utility>

#include "advertisement/NOLTManager.h"
#include "engine/Button.h"
#include "engine/Node.h"

namespace Nolt {

void NoltShare::Start() {
    if (auto* button = GetNode().GetComponent<engine::Button>()) {
        button->onClick = [this] { onClick(); };
    }
}

void NoltShare::setShareInfo(std::optional<std::string> subject, std::optional<std::string> body) {
    // Both texts are replaced together, so an absent body clears the one set before.
    m_shareSubject = std::move(subject);
    m_shareBody = std::move(body);
}

void NoltShare::onClick() {
    NOLTManager::shareString(m_shareSubject.value_or(""), m_shareBody.value_or(""));
}

}  // namespace Nolt
