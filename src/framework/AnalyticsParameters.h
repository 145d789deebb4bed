#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vantrel {

// A parameter value: text, 32-bit integer or 32-bit float. The kind is part of
// what is reported ("progress" is 100.0 on a win and an integer on a loss).
using AnalyticsValue = std::variant<std::string, int32_t, float>;

// Named parameters in the order they were added.
class AnalyticsParameters {
public:
    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<std::pair<std::string, AnalyticsValue>> items);

    // Adds at the end, or replaces the value in place when the name is already there.
    AnalyticsParameters& Set(const std::string& name, AnalyticsValue value);
    const AnalyticsValue* Find(const std::string& name) const;
    const std::vector<std::pair<std::string, AnalyticsValue>>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }
    bool operator==(const AnalyticsParameters& other) const = default;

private:
    std::vector<std::pair<std::string, AnalyticsValue>> items_;
};

// "int", "float" or "text".
const char* KindName(const AnalyticsValue& value);
// {"name":value,...} in order; floats always show a decimal point.
std::string ToJson(const AnalyticsParameters& parameters);

}  // namespace Vantrel
