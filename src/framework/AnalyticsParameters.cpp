/*
 * Stores parameters as a flat list in insertion order, searched name by name, and writes that list
 * out as one JSON object.
 */
#include "framework/AnalyticsParameters.h"

#include <nlohmann/json.hpp>

namespace Vantrel {

AnalyticsParameters::AnalyticsParameters(
    std::initializer_list<std::pair<std::string, AnalyticsValue>> items) {
    for (auto& [name, value] : items) Set(name, value);
}

AnalyticsParameters& AnalyticsParameters::Set(const std::string& name, AnalyticsValue value) {
    for (auto& item : items_)
        if (item.first == name) {
            item.second = std::move(value);
            return *this;
        }
    items_.emplace_back(name, std::move(value));
    return *this;
}

const AnalyticsValue* AnalyticsParameters::Find(const std::string& name) const {
    for (auto& item : items_)
        if (item.first == name)
            return &item.second;
    return nullptr;
}

const char* KindName(const AnalyticsValue& value) {
    // The cases follow the order of the alternatives in AnalyticsValue, so reordering the variant
    // means changing them too.
    switch (value.index()) {
        case 0:
            return "text";
        case 1:
            return "int";
        default:
            return "float";
    }
}

std::string ToJson(const AnalyticsParameters& parameters) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The visit assigns each value in its own type, which is why 100.0f comes out as 100.0 and the
    // integer 100 as 100.
    for (auto& [name, value] : parameters.Items())
        std::visit([&](const auto& v) { json[name] = v; }, value);
    return json.dump();
}

}  // namespace Vantrel
