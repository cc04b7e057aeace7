/*
 * Checks the preset container without playing anything: parsing, lookup, editing, value defaults,
 * random durations and writing back to text. Most tests parse a short list of entries through
 * Presets and then work on the array that GetElements exposes. Lookups and edits share that one
 * array, so addresses taken from it serve as identities. The last test loads the shipped asset
 * from disk and therefore has to set the asset root first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/assets.h"
#include "ui/tween/tl_names.h"
#include "ui/tween/tl_resource.h"

namespace {

// Wraps bare entries in the object that Parse expects. The second argument names the source and
// reappears at the front of parse errors.
std::shared_ptr<TLResource> Presets(const std::string& elements) {
    return TLResource::Parse(R"({"elements": [)" + elements + "]}", "test presets");
}

// With duplicate names the first entry wins and the second can't be reached by name. Case and
// trailing spaces count.
TEST(TLResourceTest, LookupsFindTheFirstExactName) {
    auto r = Presets(R"({"name": "Pop", "time": 1}, {"name": "Pop", "time": 2}, {"name": "Slide"})");
    ASSERT_NE(r->GetElement("Pop"), nullptr);
    EXPECT_EQ(r->GetElement("Pop"), &r->GetElements()[0]);
    EXPECT_EQ(r->GetElement("pop"), nullptr);
    EXPECT_EQ(r->GetElement("Slide "), nullptr);
    EXPECT_EQ(&r->GetElements(), &r->GetElements());  // the array itself
}

// Moves swap an entry with its neighbour: ABC becomes BAC, then BCA, and removing C leaves BA.
// Addresses are taken afresh by index before each move, since a slot may hold another entry after
// an edit.
TEST(TLResourceTest, AuthoringOperationsEditTheArrayInPlace) {
    auto r = Presets(R"({"name": "A"}, {"name": "B"}, {"name": "C"})");
    auto names = [&] {
        std::string out;
        for (auto& e : r->GetElements()) out += e.Name();
        return out;
    };
    r->RemoveElement("missing");
    EXPECT_EQ(names(), "ABC");
    // Moving the first entry up or the last one down has nowhere to go and must change nothing.
    r->MoveElementUp(&r->GetElements().front());
    r->MoveElementDown(&r->GetElements().back());
    TLElement stranger;
    r->MoveElementUp(&stranger);  // matched by identity, not by name
    EXPECT_EQ(names(), "ABC");
    r->MoveElementDown(&r->GetElements()[0]);
    EXPECT_EQ(names(), "BAC");
    r->MoveElementUp(&r->GetElements()[2]);
    EXPECT_EQ(names(), "BCA");
    r->RemoveElement("C");
    // Appends at the end. A default-built element is called "New element", which explains the odd
    // text below.
    r->AddElement(stranger);
    EXPECT_EQ(names(), "BANew element");
}

// A value of the wrong kind, or none, is replaced by the default of the action's kind instead of
// being kept or refused: 0 for a fade, a zero vector for a position, white for a colour.
TEST(TLResourceTest, ValueConstructorKeepsOnlyTheActionsOwnKind) {
    struct Case {
        TLElementActionType action;
        TLValue from;
        TLValue expectedFrom;
    };
    for (const Case& c : {Case{TLElementActionType::Fade, engine::Color::Red(), 0.0f},
                          Case{TLElementActionType::Fade, 0.25f, 0.25f},
                          Case{TLElementActionType::LocalPosition, 3.0f, glm::vec3(0.0f)},
                          Case{TLElementActionType::Color, std::nullopt, engine::Color::White()},
                          Case{TLElementActionType::Scale, glm::vec3(2.0f), glm::vec3(2.0f)}}) {
        TLElement e(c.action, TLElementTweenType::From, c.from, std::nullopt, 0.3f, engine::Ease::OutBack, true, true);
        EXPECT_EQ(e.From(), c.expectedFrom) << TLActionTypeName(c.action);
        EXPECT_FALSE(e.IsGeneric());
        EXPECT_EQ(e.Name(), "New element");
        EXPECT_EQ(e.Ease(), engine::Ease::OutBack);
        EXPECT_FLOAT_EQ(e.GetTime(), 0.3f);
    }
    // A number outside the enumeration has no values at all.
    TLElement odd(static_cast<TLElementActionType>(300), TLElementTweenType::To, 1.0f, 1.0f, 1, engine::Ease::Linear,
                  false, false);
    EXPECT_FALSE(odd.From().has_value());
    EXPECT_TRUE(TLElement().IsGeneric());
}

// GetTime draws anew on each call, so a caller that needs one duration twice must keep it. A fixed
// value would leave a single entry in the set; more than 10 in 50 draws shows variation without
// asking for a certain distribution.
TEST(TLResourceTest, RandomTimeStaysWithinItsBoundsAndVaries) {
    auto r = Presets(R"({"name": "R", "useRandomTime": true, "minTime": 0.3, "maxTime": 0.6})");
    std::set<float> seen;
    for (int i = 0; i < 50; ++i) {
        float t = r->GetElement("R")->GetTime();
        EXPECT_GE(t, 0.3f);
        EXPECT_LE(t, 0.6f);
        seen.insert(t);
    }
    EXPECT_GT(seen.size(), 10u);
}

// Messages run from the source name through the zero-based entry and its setting to the reason, so
// a damaged asset can be mended from the text alone. The exact wording is compared, so changing a
// message means changing this table.
TEST(TLResourceTest, DamagedAssetsAreRefusedNamingTheEntry) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A negative time is reported for the entry as a whole, without a setting name. 1e300 is valid
    // JSON but far beyond the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"not json", "test presets: not valid JSON"},
        {R"([1, 2])", "test presets: expected an object with \"elements\""},
        {R"({"elements": [{"name": "A", "ease": "Bouncy"}]})", "test presets: elements[0].ease: unknown ease 'Bouncy'"},
        {R"({"elements": [{"name": "A"}, {"colour": 1}]})", "test presets: elements[1].colour: unknown setting"},
        {R"({"elements": [{"toVector": [1, 2]}]})", "test presets: elements[0].toVector: expected [x, y, z]"},
        {R"({"elements": [{"fromColor": "#12345"}]})", "test presets: elements[0].fromColor: expected \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"elements": [{"time": -1}]})", "test presets: elements[0]: durations must not be negative"},
        {R"({"elements": [{"actionType": "Spin"}]})", "test presets: elements[0].actionType: unknown action type 'Spin'"},
        {R"({"elements": [{"time": 1e300}]})", "test presets: elements[0].time: number out of range"},
        {R"({"elements": [[[[[[[[[[1]]]]]]]]]]})", "test presets: nested too deep"},
        {R"({"elements": {}})", "test presets: \"elements\" must be a list"},
    };
    for (const Case& c : cases) {
        try {
            TLResource::Parse(c.text, "test presets");
            // Reached when Parse did not throw. The failure is recorded without leaving the loop,
            // so the other cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TLResourceError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// Compares the JSON of entries before and after, which covers settings left at their defaults as
// far as ToJson writes them.
TEST(TLResourceTest, AssetTextRoundTrips) {
    auto r = Presets(R"({"name": "A", "isGeneric": false, "actionType": "LocalRotationZ", "tweenType": "FromTo",
                         "fromFloat": -6, "toFloat": 6, "ease": "InOutSine", "isRelative": true},
                        {"name": "B", "actionType": "Color", "fromColor": "#FF000080", "useRandomTime": true})");
    auto again = TLResource::Parse(r->ToText(), "again");
    ASSERT_EQ(again->GetElements().size(), 2u);
    EXPECT_EQ(again->GetElements()[0].ToJson(), r->GetElements()[0].ToJson());
    EXPECT_EQ(again->GetElements()[1].ToJson(), r->GetElements()[1].ToJson());
    // The alpha digits 80 are 128 in decimal, so alpha must come back as 128 / 255, about 0.502.
    EXPECT_NEAR(std::get<engine::Color>(*again->GetElement("B")->From()).a, 128 / 255.0f, 1e-6f);
}

TEST(TLResourceTest, TheShippedAssetHoldsEveryNamedPresetFinite) {
    // An asset folder given in the environment takes precedence over the one in the source tree.
    const char* fromEnvironment = std::getenv("FLING_ASSETS");
    engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
    auto r = TLResource::Load();
    ASSERT_NE(r, nullptr);
    // Ties the names used in code to the asset: renaming or dropping one of these entries on one
    // side alone fails here.
    for (const char* name : {TLNames::ShowBackWindow, TLNames::ShowPanelWindow, TLNames::HideBackWindow,
                             TLNames::HidePanelWindow, TLNames::ScreenShow, TLNames::ScreenHide, TLNames::ShowWhiteBack,
                             TLNames::HideWhiteBack, TLNames::ShowBackButton, TLNames::HideBackButton}) {
        const TLElement* e = r->GetElement(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(e->IsGeneric()) << name;
        EXPECT_GT(e->GetTime(), 0.0f) << name;
        EXPECT_LE(e->GetTime(), 0.6f) << name;  // interface animations stay snappy
    }
    // An absent asset is reported by a null result and not by an exception, unlike damaged text.
    EXPECT_EQ(TLResource::Load("TL/NoSuchAsset"), nullptr);
}

}  // namespace
