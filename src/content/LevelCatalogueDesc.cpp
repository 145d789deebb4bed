/*
 * Reads the level catalogue and checks the names that tie its parts together. Factions are read
 * before types and types before packs, because each later part looks up names in the maps filled
 * before it. The name helpers report a bad name on its own value and return an empty string, so
 * reading goes on. Names are checked only against a table that really was an object, so one broken
 * table doesn't turn every use of its names into a further error.
 */
#include "content/LevelCatalogueDesc.h"

#include <set>
#include <string_view>

namespace Bowsiege {

namespace {

using engine::ContentObject;
using engine::ContentValue;

// The spellings come from LevelFeatureName, so content and game can't drift apart.
const engine::EnumName<LevelFeature> FEATURES[] = {
    {LevelFeatureName(LevelFeature::Default), LevelFeature::Default},
    {LevelFeatureName(LevelFeature::Gold), LevelFeature::Gold},
    {LevelFeatureName(LevelFeature::Draka), LevelFeature::Draka},
    {LevelFeatureName(LevelFeature::Boss), LevelFeature::Boss},
};

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Lower-case letters and digits, in words joined by single underscores: "type_boss".
bool IsSnakeName(std::string_view text) {
    // Refusing a leading underscore here also keeps text[i - 1] below from reading before the
    // start. "type_boss" passes, while "type__boss" fails at its second underscore.
    if (text.empty() || text.front() == '_' || text.back() == '_')
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsNameChar(text[i]) && !(text[i] == '_' && text[i - 1] != '_'))
            return false;
    return true;
}

std::string ReadSnakeName(ContentValue value, std::string_view what) {
    std::string text = value.Text();
    // The word rule applies only to a string that was given, so an optional name left out isn't
    // refused for being empty. An explicit "" is refused.
    if (value.Json() && value.Json()->is_string() && !IsSnakeName(text)) {
        value.Reject(std::string(what) + " in lower-case words joined by underscores");
        return {};
    }
    return text;
}

std::string ReadPicture(ContentValue value) {
    return ReadSnakeName(std::move(value), "a picture name");
}

// A name that must be a key of `known`, an object read from `where` in the same file.
template <class Map>
std::string ReadKnownName(ContentValue value, const Map& known, bool knownWasRead,
                          std::string_view where) {
    std::string name = value.Text();
    // Without a table or a string there is nothing to compare, and the name goes back unchecked.
    // Callers must still allow for a name that isn't in the map, as readLevel does by using find.
    if (!knownWasRead || !value.Json() || !value.Json()->is_string() || known.count(name))
        return name;
    std::string names;
    for (const auto& [key, entry] : known) names += (names.empty() ? "" : ", ") + key;
    value.Error("unknown name " + ContentValue::Describe(*value.Json()) +
                "; expected one of the names in " + std::string(where) +
                (names.empty() ? " (it has none)" : ": " + names));
    return {};
}

// Whether `value` is an object of entries, so that names can be checked against it.
bool IsTable(const ContentValue& value) {
    return value.Json() && value.Json()->is_object();
}

FactionDesc ReadFaction(ContentObject& f) {
    FactionDesc faction;
    faction.healthBarIcon = ReadPicture(f.Optional("healthBarIcon"));
    return faction;
}

}  // namespace

LevelCatalogueDesc ReadLevelCatalogue(ContentObject& f) {
    LevelCatalogueDesc catalogue;
    ContentValue factions = f.Required("factions");
    catalogue.factions = factions.Map(ReadFaction);
    const std::string factionsPath = factions.Path();

    ContentValue types = f.Required("types");
    // A type whose feature is unreadable is reported once, not again at the end of a pack.
    std::set<std::string, std::less<>> typesWithoutFeature;
    catalogue.types = types.Map([&](ContentObject& t) {
        LevelTypeDesc type;
        ContentValue feature = t.Required("feature");
        type.feature = feature.Enum(FEATURES);
        // The feature value alone can't show whether the text named a known feature, so the raw
        // text is tested again and the type is remembered by its key.
        if (!feature.Json() || !feature.Json()->is_string() ||
            !LevelFeatureNamed(feature.Json()->get_ref<const std::string&>()))
            typesWithoutFeature.insert(t.Name());
        type.faction = ReadKnownName(t.Required("faction"), catalogue.factions, IsTable(factions),
                                     factionsPath);
        type.scene = t.Optional("scene").Text();
        type.analytics = ReadSnakeName(t.Required("analytics"), "an analytics name");
        type.icon = ReadPicture(t.Optional("icon"));
        type.innerCircleType = t.Required("innerCircleType").Colour(type.innerCircleType);
        type.typeIcon = ReadPicture(t.Optional("typeIcon"));
        return type;
    });
    const bool typesRead = IsTable(types);

    auto readLevel = [&](ContentObject& l) {
        LevelExampleDesc level;
        ContentValue typeName = l.Required("type");
        level.type = ReadKnownName(typeName, catalogue.types, typesRead, types.Path());
        level.levelName = l.Optional("levelName").Text();
        // A level's colour defaults to its type's: under a type of #FF0000, a level that gives
        // none gets #FF0000. An unresolved type has no colour to lend, so white stands in.
        auto type = catalogue.types.find(level.type);
        const engine::Color typeColour =
            type == catalogue.types.end() ? engine::colors::WHITE : type->second.innerCircleType;
        level.innerCircleColor = l.Optional("innerCircleColor").Colour(typeColour);
        return level;
    };

    ContentValue packs = f.Required("packs");
    catalogue.packs = packs.Array([&](ContentObject& p) {
        LevelPackDesc pack;
        pack.name = p.Required("name").Text();
        ContentValue levels = p.Required("levels");
        pack.levels = levels.Array(readLevel);
        pack.playerImage = ReadPicture(p.Required("playerImage"));
        pack.prizeImage = ReadPicture(p.Required("prizeImage"));
        pack.flagColor = p.Required("flagColor").Colour(pack.flagColor);
        pack.flagSymbol = ReadPicture(p.Required("flagSymbol"));
        // This return and the next guard the calls to back() below, which need a non-empty array.
        if (!levels.Json() || !levels.Json()->is_array())
            return pack;
        if (pack.levels.empty()) {
            levels.Error("a pack needs at least one level");
            return pack;
        }
        // A pack builds up to its boss fight, and the level bar's prize stands for it.
        auto last = catalogue.types.find(pack.levels.back().type);
        const nlohmann::json& lastLevel = levels.Json()->back();
        // Stays silent when the type is unresolved or its feature was unreadable, since the fault
        // then lies elsewhere. The tests on lastLevel must come before the lookup of "type",
        // because operator[] on a const JSON object requires the key to exist. The path uses the
        // last index, so a pack of three levels is reported at [2].
        if (last != catalogue.types.end() && last->second.feature != LevelFeature::Boss &&
            !typesWithoutFeature.count(last->first) && lastLevel.is_object() &&
            lastLevel.contains("type"))
            ContentValue(
                &lastLevel["type"],
                ContentValue::ChildPath(
                    levels.Path() + "[" + std::to_string(pack.levels.size() - 1) + "]", "type"),
                f.Context())
                .Reject("the last level of a pack to be of a type whose feature is \"Boss\"");
        return pack;
    });
    // Only an array is tested for being empty; a value of another kind also leaves no packs, but
    // for a different reason.
    if (packs.Json() && packs.Json()->is_array() && catalogue.packs.empty())
        packs.Error("the catalogue needs at least one pack");
    return catalogue;
}

}  // namespace Bowsiege
