/*
 * Looks up entries of kNamedIds by name with a binary search, and by id with a linear scan. A
 * compile-time check keeps the table sorted, which the search needs.
 */
#include "app/NamedIds.h"

#include <algorithm>

namespace keylume {

namespace {

constexpr bool TableIsSorted() {
    for (size_t i = 1; i < kNamedIds.size(); ++i)
        if (!(kNamedIds[i - 1].name < kNamedIds[i].name)) return false;
    return true;
}
static_assert(TableIsSorted(), "the named-ID table must be in ascending byte order");

}  // namespace

const NamedId* FindNamedId(std::string_view name) {
    const auto it =
        std::lower_bound(kNamedIds.begin(), kNamedIds.end(), name,
                         [](const NamedId& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first entry not less than the name; only an exact match counts, else
    // null.
    return it != kNamedIds.end() && it->name == name ? &*it : nullptr;
}

int32_t NamedIdOf(std::string_view name) {
    const NamedId* entry = FindNamedId(name);
    return entry ? entry->id : 0;
}

std::string_view NameOfNamedId(int32_t id) {
    for (const NamedId& e : kNamedIds)
        if (e.id == id) return e.name;
    return {};
}

}  // namespace keylume
