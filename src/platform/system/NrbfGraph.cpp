/*
 * Finds a class member by scanning names and values in parallel; the first match wins.
 */
#include "platform/system/NrbfGraph.h"

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (kind != Kind::Class || !info) return nullptr;
    for (size_t i = 0; i < info->memberNames.size() && i < values.size(); ++i)
        if (info->memberNames[i] == name) return &values[i];
    return nullptr;
}
