/*
 * Maps the elevator panel's labels to string ids for LabelStrings::Fill to look up.
 */
#include "localization/ElevatorString.h"

namespace localization {

ElevatorString::LabelIds ElevatorString::LabelIdsInOrder() const {
    return {
        {m_tTransport, "ttransport"}, {m_load, "load"}, {m_lSpeed, "lspeed"}, {m_mSpeed, "mspeed"}};
}

}  // namespace localization
