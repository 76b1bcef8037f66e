#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace HALCY::Common {

// A dictionary that saves itself as two parallel lists, keys and values, which are what scene
// data stores. Rebuilding from lists of unequal length stops at the shorter one; a key listed
// twice is logged and the first one listed is kept.
template <class TKey, class TValue>
class HCSerializableDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> m_keys;
    std::vector<TValue> m_values;

    void OnBeforeSerialize() {
        m_keys.clear();
        m_values.clear();
        for (const auto& [k, v] : *this) {
            m_keys.push_back(k);
            m_values.push_back(v);
        }
    }

    void OnAfterDeserialize() {
        this->clear();
        const size_t n = std::min(m_keys.size(), m_values.size());
        if (m_keys.size() != m_values.size())
            platform::Debug::LogWarning(
                platform::FormatOrRaw("HCSerializableDictionary: {0} keys but {1} values; the pairs past the "
                                      "shorter list are dropped",
                                      m_keys.size(), m_values.size()));
        for (size_t i = 0; i < n; ++i)
            if (!this->emplace(m_keys[i], m_values[i]).second)
                platform::Debug::LogWarning(platform::FormatOrRaw(
                    "HCSerializableDictionary: key at {0} is listed before; the first one is kept", i));
    }
};

}  // namespace HALCY::Common
