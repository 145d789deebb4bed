/*
 * Takes content from JSON files on disk to typed records with resolved references, and pins the
 * exact text and order of the errors on the way. A reader function turns one JSON object into a
 * Pole, Banner or Field, and Loader() ties each reader to its file. The fixture writes a folder
 * that loads, and a test overwrites part of it before loading. Load gives back a ContentSet or
 * throws one ContentLoadError with the whole list: first the errors of reading, file by file, then
 * the names that no table holds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Test-only content: banners hang on poles, and a field names the banners it shows.
struct Pole {
    float length = 0;
};

enum class Side { Left, Right };
// Error messages list the names in this order, and matching is by exact case: "left" is refused.
const EnumName<Side> SIDES[] = {{"Left", Side::Left}, {"Right", Side::Right}};

struct Stripe {
    float width = 0;
};

struct Banner {
    std::string name;
    Vector4 colour;
    float height = 0;
    int count = 1;
    bool shown = true;
    std::string title;
    Vector3 offset;
    Vector2 size{1, 1};
    Side side = Side::Left;
    // Converts to false while no name was given; after a load it leads to the pole's record in the
    // set.
    ContentRef<Pole> pole;
    std::vector<std::string> tags;
    std::vector<Stripe> stripes;
    std::map<std::string, int, std::less<>> marks;
};

struct Field {
    ContentRef<Banner> banner;
    std::vector<ContentRef<Banner>> banners;
    float wind = 0;
};

Pole ReadPole(ContentObject& f) {
    return {f.Required("length").Number(NumberRange::AtLeast(0))};
}

Stripe ReadStripe(ContentObject& f) {
    // Both ends belong to the range: a width of 1 loads, a width of 2 is an error.
    return {f.Required("width").Number({0, 1})};
}

// The order of these calls is the order of a record's errors and of the field list in "unknown
// field" messages, whatever the order in the JSON. With "title" written before "shown" and both
// wrong, shown is reported first. A failed read doesn't end the reader, so one record can report
// several errors.
Banner ReadBanner(ContentObject& f) {
    Banner b;
    // The name is the entry's key in the file, such as "red", and not a field of the record.
    b.name = f.Name();
    b.colour = f.Required("colour").Colour();
    b.height = f.Required("height").Number({0, 10});
    // The member's initial value doubles as the fallback, so a banner without a count has 1; the
    // range is for values that are given.
    b.count = f.Optional("count").Integer({1, 9}, b.count);
    b.shown = f.Optional("shown").Bool(b.shown);
    b.title = f.Optional("title").Text();
    b.offset = f.Optional("offset").Vec3();
    b.size = f.Optional("size").Vec2(b.size);
    b.side = f.Required("side").Enum(SIDES);
    // A name without a pole behind it is reported only after the files are read, behind the errors
    // of reading.
    b.pole = f.Optional("pole").Ref<Pole>();
    b.tags = f.Optional("tags").Array([](ContentValue& v) { return v.Text(); });
    b.stripes = f.Optional("stripes").Array(ReadStripe);
    // Without a range the value must still be a whole number that fits the type: 3000000000 is
    // refused.
    b.marks = f.Optional("marks").Map([](ContentValue& v) { return v.Integer(); });
    return b;
}

Field ReadField(ContentObject& f) {
    Field field;
    field.banner = f.Required("banner").Ref<Banner>();
    field.banners = f.Optional("banners").Array([](ContentValue& v) { return v.Ref<Banner>(); });
    // An optional record: left out, its fields take their fallbacks.
    field.wind = f.Optional("weather").Record([](ContentObject& w) {
        return w.Optional("wind").Number({0, 5}, 2);
    });
    return field;
}

ContentLoader Loader() {
    ContentLoader loader;
    // Errors follow the order of registration: poles, banners, field.
    loader.AddTable("poles.json", ReadPole)
        .AddTable("banners.json", ReadBanner)
        .AddDocument("field.json", ReadField);
    return loader;
}

const char* GOOD_POLES = R"({"oak": {"length": 2}, "pine": {"length": 3.5}})";
// Red sets each field the reader knows and blue just the required ones, so one load covers both
// given values and fallbacks. Red stands first here although the table lists names sorted.
const char* GOOD_BANNERS = R"({
  "red": {"colour": "#FF8000", "height": 2.5, "side": "Right", "pole": "pine", "count": 3,
          "shown": false, "title": "Red", "offset": [1, 2, 3], "size": [4, 0.5],
          "tags": ["war", "keep"], "stripes": [{"width": 0.25}, {"width": 1}],
          "marks": {"a": 1, "two words": -2}},
  "blue": {"colour": "#0000ff", "height": 0, "side": "Left"}
})";
const char* GOOD_FIELD = R"({"banner": "red", "banners": ["blue", "red"]})";

class ContentFolder : public ::testing::Test {
protected:
    TempFolder folder;

    // Everything written here loads without error, so what a test sees reported comes from the
    // file it changed.
    void SetUp() override {
        WriteFile(folder / "poles.json", GOOD_POLES);
        WriteFile(folder / "banners.json", GOOD_BANNERS);
        WriteFile(folder / "field.json", GOOD_FIELD);
    }

    // Every message of loading the folder; empty when it loaded.
    std::vector<std::string> Errors() {
        try {
            Loader().Load(folder.Path());
        } catch (const ContentLoadError& e) {
            std::vector<std::string> messages;
            for (const ContentError& error : e.Errors()) messages.push_back(error.Message());
            // Checked on each failed load, so the tests that use Errors() also cover the
            // exception's text.
            EXPECT_EQ(e.what(), Joined(messages)) << "what() holds every message, one a line";
            return messages;
        }
        return {};
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string s;
        // The separator goes before each line but the first: "a" and "b" give "a\nb", with no
        // newline at the end.
        for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
        return s;
    }
};

}  // namespace

TEST_F(ContentFolder, ReadsEveryKindOfFieldAndResolvesNamesAcrossFiles) {
    ContentSet moved = Loader().Load(folder.Path());
    // References point into the set's own records, which a move keeps in place.
    ContentSet content = std::move(moved);

    const auto& banners = content.Table<Banner>();
    // Stops the test here if a name is absent, because the pointers from Find are dereferenced
    // below.
    ASSERT_EQ(banners.Names(), "blue, red");
    const Banner& red = *banners.Find("red");
    EXPECT_EQ(red.name, "red");
    // FF is 255 and gives 1, 80 is 128 and gives 128/255, about 0.502, and 00 gives 0; alpha is 1
    // since the text has none.
    EXPECT_EQ(red.colour, Vector4(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(red.height, 2.5f);
    EXPECT_EQ(red.count, 3);
    EXPECT_FALSE(red.shown);
    EXPECT_EQ(red.title, "Red");
    EXPECT_EQ(red.offset, Vector3(1, 2, 3));
    EXPECT_EQ(red.size, Vector2(4, 0.5f));
    EXPECT_EQ(red.side, Side::Right);
    EXPECT_EQ(red.pole.Name(), "pine");
    // Compares addresses: the reference must lead to the table's own record, not to an equal copy.
    EXPECT_EQ(red.pole.Get(), content.Table<Pole>().Find("pine"));
    EXPECT_FLOAT_EQ(red.pole->length, 3.5f);
    EXPECT_EQ(red.tags, (std::vector<std::string>{"war", "keep"}));
    ASSERT_EQ(red.stripes.size(), 2u);
    EXPECT_FLOAT_EQ(red.stripes[1].width, 1);
    EXPECT_EQ(red.marks.at("two words"), -2);

    // Optional fields left out take the reader's fallbacks.
    const Banner& blue = *banners.Find("blue");
    EXPECT_EQ(blue.colour, Vector4(0, 0, 1, 1));
    EXPECT_EQ(blue.count, 1);
    EXPECT_TRUE(blue.shown);
    EXPECT_EQ(blue.size, Vector2(1, 1));
    EXPECT_FALSE(blue.pole) << "no pole named";
    EXPECT_TRUE(blue.tags.empty());

    const Field& field = content.Document<Field>();
    EXPECT_EQ(field.banner.Get(), &red);
    ASSERT_EQ(field.banners.size(), 2u);
    EXPECT_EQ(field.banners[0].Get(), &blue);
    // The file has no "weather", so this is the fallback from inside the optional record.
    EXPECT_FLOAT_EQ(field.wind, 2);
}

namespace {

// One way to spoil the folder: the file to replace and the complete list of messages it must
// cause, in order.
struct BadInput {
    const char* name;
    const char* file;
    // The file's new text; MISSING removes it, FOLDER puts a folder in its place.
    std::string text;
    std::vector<std::string> errors;  // "<folder>" stands for the folder's path
};

// These two must stay above BAD_INPUTS, which copies them while the globals are initialised from
// top to bottom.
const std::string MISSING = "<missing>";
const std::string FOLDER = "<folder>";

// A fragment to put inside an object, not JSON by itself. It keeps "blue" in the table, since
// field.json names it and would otherwise add an error for an unknown name.
const char* BLUE = R"("blue": {"colour": "#0000ff", "height": 0, "side": "Left"})";

// The banners with this red one.
std::string WithRed(const std::string& red) {
    return "{\"red\": " + red + ", " + BLUE + "}";
}
// The banners with a red one of these extra fields.
std::string Banners(const std::string& redFields) {
    // The text before the extra fields ends in a comma, so redFields must hold at least one field.
    return WithRed(R"({"colour": "#FF8000", "height": 2.5, "side": "Right", )" + redFields + "}");
}

// An entry with bad fields still counts as a name, so field.json's use of "red" adds no error in
// the rows that spoil red. A file that can't be read or parsed silences references into it, while
// a valid but empty table does not. Columns count from 1: the stray brace in MalformedJson is the
// 22nd character of its line, and CutOffJson's 16 characters end the input at column 17.
const BadInput BAD_INPUTS[] = {
    {"UnknownField",
     "banners.json",
     WithRed(R"({"colour": "#FF8000", "heigth": 2, "side": "Left"})"),
     {"banners.json: $.red.height: missing required field; expected a number from 0 to 10",
      "banners.json: $.red.heigth: unknown field; expected one of colour, height, count, shown, "
      "title, offset, size, side, pole, tags, stripes, marks"}},
    {"WrongType",
     "banners.json",
     Banners(R"("title": 7, "shown": "yes")"),
     {"banners.json: $.red.shown: expected true or false, found \"yes\"",
      "banners.json: $.red.title: expected a text, found 7"}},
    {"OutOfRange",
     "banners.json",
     WithRed(R"({"colour": "#FF8000", "height": 10.5, "side": "Left", "count": 0})"),
     {"banners.json: $.red.height: expected a number from 0 to 10, found 10.5",
      "banners.json: $.red.count: expected a whole number from 1 to 9, found 0"}},
    {"NotAWholeNumber",
     "banners.json",
     Banners(R"("count": 2.5, "marks": {"two words": 3000000000})"),
     {"banners.json: $.red.count: expected a whole number from 1 to 9, found 2.5",
      "banners.json: $.red.marks[\"two words\"]: expected a whole number, found 3000000000"}},
    {"MissingRequired",
     "field.json",
     R"({"banners": []})",
     {"field.json: $.banner: missing required field; expected the name of an entry in "
      "banners.json"}},
    {"BadColour",
     "banners.json",
     R"({"red": {"colour": "#FF80", "height": 1, "side": "Left"},
         "blue": {"colour": "#GG0000", "height": 1, "side": "Left"},
         "grey": {"colour": "808080", "height": 1, "side": "Left"}})",
     {"banners.json: $.blue.colour: expected a colour \"#RRGGBB\", found \"#GG0000\"",
      "banners.json: $.grey.colour: expected a colour \"#RRGGBB\", found \"808080\"",
      "banners.json: $.red.colour: expected a colour \"#RRGGBB\", found \"#FF80\""}},
    {"BadEnum",
     "banners.json",
     WithRed(R"({"colour": "#FF8000", "height": 1, "side": "left"})"),
     {"banners.json: $.red.side: expected one of \"Left\", \"Right\", found \"left\""}},
    {"BadVectors",
     "banners.json",
     Banners(R"("offset": [1, 2], "size": [1, "wide"])"),
     {"banners.json: $.red.offset: expected an array of 3 numbers [x, y, z], found an array of 2 "
      "values",
      "banners.json: $.red.size[1]: expected a number, found \"wide\""}},
    {"BadSubRecords",
     "banners.json",
     Banners(R"("stripes": [{"width": 0.5}, {"width": 2, "colour": "#000000"}, 3], "tags": "war")"),
     {"banners.json: $.red.tags: expected an array, found \"war\"",
      "banners.json: $.red.stripes[1].width: expected a number from 0 to 1, found 2",
      "banners.json: $.red.stripes[1].colour: unknown field; expected one of width",
      "banners.json: $.red.stripes[2]: expected an object, found 3"}},
    {"DanglingReference",
     "banners.json",
     Banners(R"("pole": "elm")"),
     {"banners.json: $.red.pole: unknown name \"elm\"; expected one of the names in poles.json: "
      "oak, pine"}},
    {"ReferenceIntoAnEmptyTable",
     "poles.json",
     "{}",
     {"banners.json: $.red.pole: unknown name \"pine\"; expected one of the names in poles.json "
      "(it has none)"}},
    {"DuplicateName",
     "poles.json",
     "{\"oak\": {\"length\": 2},\n \"pine\": {\"length\": 1, \"length\": 3}, \"oak\": {}}",
     {"poles.json: $.pine.length: duplicate field; expected each name once",
      "poles.json: $.oak: duplicate field; expected each name once",
      "poles.json: $.oak.length: missing required field; expected a number of at least 0"}},
    {"MalformedJson",
     "poles.json",
     "{\n  \"oak\": {\"length\": 2},\n  \"pine\": {\"length\": }\n}",
     {"poles.json: line 3, column 22: not valid JSON (syntax error while parsing value - "
      "unexpected '}'; expected '[', '{', or a literal)"}},
    {"CutOffJson",
     "field.json",
     "{\"banner\": \"red\"",
     {"field.json: line 1, column 17: not valid JSON (syntax error while parsing object - "
      "unexpected end of input; expected '}')"}},
    {"NumberTooLarge",
     "poles.json",
     R"({"oak": {"length": 1e999}})",
     {"poles.json: not valid JSON (number overflow parsing '1e999')"}},
    {"NotAnObject",
     "banners.json",
     "[1, 2]",
     {"banners.json: $: expected an object of named entries, found an array"}},
    {"MissingFile",
     "poles.json",
     MISSING,
     {"poles.json: cannot read \"<folder>/poles.json\" (No such file or directory)"}},
    {"FolderInsteadOfFile",
     "field.json",
     FOLDER,
     {"field.json: cannot read \"<folder>/field.json\" (it is a folder)"}},
};

// GoogleTest finds this by argument type and prints the row's name in failures in place of its raw
// bytes.
void PrintTo(const BadInput& bad, std::ostream* os) {
    *os << bad.name;
}

class BadContent : public ContentFolder, public ::testing::WithParamInterface<BadInput> {};

}  // namespace

TEST_P(BadContent, StopsTheLoadWithMessagesNamingFilePathExpectedAndFound) {
    const BadInput& bad = GetParam();
    const std::filesystem::path file = folder / bad.file;
    // Comes first for every row: a folder can't be created while the file has its name, and a
    // MISSING row needs nothing more.
    std::filesystem::remove(file);
    if (bad.text == FOLDER)
        std::filesystem::create_directory(file);
    else if (bad.text != MISSING)
        WriteFile(file, bad.text);

    std::vector<std::string> expected;
    // A copy, because the row is const and the placeholder is replaced in the text.
    for (std::string e : bad.errors) {
        size_t at = e.find("<folder>");
        // The 8 is the length of "<folder>". One replacement per message is enough, as no row has
        // the placeholder twice in one message.
        if (at != std::string::npos)
            e.replace(at, 8, folder.Path().string());
        expected.push_back(e);
    }
    EXPECT_EQ(Errors(), expected);
}

// Test names may hold only letters, digits and underscores and must differ, so the rows' names
// must too.
INSTANTIATE_TEST_SUITE_P(Inputs, BadContent, ::testing::ValuesIn(BAD_INPUTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentFolder, ReportsEveryErrorOfEveryFileThenEveryDanglingName) {
    // A misspelt required field gives two errors, one for the name that is absent and one for the
    // name that is unknown.
    WriteFile(folder / "poles.json", R"({"oak": {"length": -1}, "pine": {"lenght": 1}})");
    WriteFile(folder / "banners.json",
              R"({"red": {"colour": "red", "height": 1, "side": "Up", "pole": "ash"}})");
    WriteFile(folder / "field.json", R"({"banner": "green", "weather": {"wind": 9}})");
    // Both unknown names come last, even though banners.json has errors of its own that precede
    // those of field.json.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "poles.json: $.oak.length: expected a number of at least 0, found -1",
                            "poles.json: $.pine.length: missing required field; expected a "
                            "number of at least 0",
                            "poles.json: $.pine.lenght: unknown field; expected one of length",
                            "banners.json: $.red.colour: expected a colour \"#RRGGBB\", found "
                            "\"red\"",
                            "banners.json: $.red.side: expected one of \"Left\", \"Right\", "
                            "found \"Up\"",
                            "field.json: $.weather.wind: expected a number from 0 to 5, found 9",
                            "banners.json: $.red.pole: unknown name \"ash\"; expected one of the "
                            "names in poles.json: oak, pine",
                            "field.json: $.banner: unknown name \"green\"; expected one of the "
                            "names in banners.json: red",
                        }));
}

TEST_F(ContentFolder, AFileThatIsNotJsonHidesNoOtherFilesErrors) {
    // Leaves no pole names to check against, so red's "pine" must not be reported on top of the
    // syntax error.
    WriteFile(folder / "poles.json", "{oak}");
    WriteFile(folder / "field.json", R"({"banner": 3})");
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "poles.json: line 1, column 2: not valid JSON (syntax error while "
                            "parsing object key - invalid literal; last read: '{o'; expected "
                            "string literal)",
                            "field.json: $.banner: expected the name of an entry in banners.json, "
                            "found 3",
                        }))
        << "the poles that the banners name are not reported again as unknown";
}

TEST(ContentLoad, AFolderThatIsNotThereIsOneError) {
    TempFolder folder;
    // A plain file where a folder is expected, for the second of the two paths.
    WriteFile(folder / "file", "");
    for (auto path : {folder / "none", folder / "file"}) {
        try {
            Loader().Load(path);
            // Without this, a load that wrongly succeeds would pass the test unnoticed.
            ADD_FAILURE() << "loaded " << path;
        } catch (const ContentLoadError& e) {
            std::string what = std::filesystem::exists(path) ? "not a folder" : "no such folder";
            EXPECT_EQ(e.what(),
                      path.string() + ": " + what + "; expected a folder of content files");
        }
    }
}

TEST(ContentLoad, RegisteringAFileOrATypeTwiceOrNamingAnUnheldTypeIsAMistakeOfTheCode) {
    ContentLoader loader;
    loader.AddTable("poles.json", ReadPole);
    // The file is taken, though the type is new; the next line has a new file but a type already
    // held.
    EXPECT_THROW(loader.AddTable("poles.json", ReadStripe), std::logic_error);
    EXPECT_THROW(loader.AddDocument("other.json", ReadPole), std::logic_error);
    // A refused registration leaves nothing behind: other.json is not listed.
    EXPECT_EQ(loader.Files(), std::vector<std::string>{"poles.json"});

    // Banners name poles, but a field's banners are no table here.
    TempFolder folder;
    WriteFile(folder / "poles.json", GOOD_POLES);
    WriteFile(folder / "field.json", GOOD_FIELD);
    loader.AddDocument("field.json", ReadField);
    // The field refers to banners and no table of them is registered. That is a logic_error and
    // not a ContentLoadError, since no change to the files could cure it.
    EXPECT_THROW(loader.Load(folder.Path()), std::logic_error);
    EXPECT_THROW(ContentSet().Table<Pole>(), std::logic_error);
}

TEST(ContentJsonParse, LineAndColumnPointAtTheOffendingCharacter) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The cases are an input that ends at once, a bad character after two newlines and two spaces,
    // and a stray bracket after a complete value.
    for (const Case& c : {Case{"", "line 1, column 1"}, Case{"[1,\n2,\n  x]", "line 3, column 3"},
                          Case{"{\"a\": 1}\n\n]", "line 3, column 1"}}) {
        ContentErrors errors;
        EXPECT_FALSE(ParseContentJson(c.text, "f.json", errors));
        // Stops before List()[0] is read if no error was recorded.
        ASSERT_EQ(errors.List().size(), 1u) << c.text;
        EXPECT_EQ(errors.List()[0].where, c.where) << c.text;
    }
}

TEST(ContentValueDescribe, ShowsLongTextsCutAtACharacterBoundary) {
    // 39 ASCII characters and then a two-byte one that would be split at 40.
    std::string text = std::string(39, 'a') + "\xC3\xA9" + "tail";
    // Keeping 40 bytes would leave the first half of the two-byte character, so the cut falls back
    // to 39.
    EXPECT_EQ(ContentValue::Describe(text), "\"" + std::string(39, 'a') + "...\"");
    // Containers are described by kind, not content, which keeps messages short.
    EXPECT_EQ(ContentValue::Describe(nlohmann::json::parse(R"({"a": 1})")), "an object");
    EXPECT_EQ(ContentValue::Describe(nullptr), "null");
}
