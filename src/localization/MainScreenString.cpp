/*
 * Supplies the main screen's title captions and passes the back key on to `quit`.
 */
#include "localization/MainScreenString.h"

#include "engine/Node.h"

namespace localization {

void MainScreenString::OnBackKey() {
    // Calling an empty std::function throws, so `quit` is tested first.
    if (quit && GetNode().IsShownInHierarchy()) {
        quit();
    }
}

MainScreenString::LabelIds MainScreenString::LabelIdsInOrder() const {
    return {{m_cashTitle, "cash"},
            {m_diamondTitle, "diamond"},
            {m_idlecashTitle, "idlecash"},
            {m_boostTitle, "boost"}};
}

}  // namespace localization
