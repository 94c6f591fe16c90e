/*
 * Pairs twelve labels with seven text ids: both diamond captions share one id, as do the three
 * 1-hour and the three 12-hour captions.
 */
#include "localization/ShopeeString.h"

namespace localization {

ShopeeString::LabelIds ShopeeString::LabelIdsInOrder() const {
    return {{m_barCash, "cash"},    {m_barDiamond, "diamond"},
            {m_diamond, "diamond"}, {m_boost, "boost"},
            {m_get, "get"},         {m_free, "free"},
            {m_1Hour1, "1hour"},    {m_1Hour2, "1hour"},
            {m_1Hour3, "1hour"},    {m_12Hours1, "12hour"},
            {m_12Hours2, "12hour"}, {m_12Hours3, "12hour"}};
}

}  // namespace localization
