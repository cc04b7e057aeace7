// Hostile scene and template files: values nested past any sane depth, chains of
// templates copying each other, numbers a field cannot hold. Each is refused with
// an error naming the file and the entry, never a crash or a wrapped value.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/particles/particle_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

// Values run from 0 to 2, so 2 is the last number that a field of this type accepts in the cases
// below.
enum class Gait { Walk, Trot, Gallop };

// One field for each kind of number or number list under test, so a case can aim at a single
// conversion.
struct Probe : Component {
    int Count = 0;
    std::int64_t Big = 0;
    std::uint32_t Mask = 0;
    float Speed = 0;
    double Precise = 0;
    Gait Pace = Gait::Walk;
    glm::vec2 Offset{0.0f};
    Color Tint = Color::White();
    std::vector<int> Steps;
};

// Registers the probe type and points the asset root at a temporary folder for the length of one
// test.
class SceneFileBoundsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Types::Register<Probe>("BoundsProbe")
            .Field("Count", &Probe::Count)
            .Field("Big", &Probe::Big)
            .Field("Mask", &Probe::Mask)
            .Field("Speed", &Probe::Speed)
            .Field("Precise", &Probe::Precise)
            .Field("Pace", &Probe::Pace)
            .Field("Offset", &Probe::Offset)
            .Field("Tint", &Probe::Tint)
            .Field("Steps", &Probe::Steps);
        // Read before the root is replaced, because TearDown puts this value back for the tests
        // that follow.
        _root = Assets::Root();
        Assets::SetRoot(_assets.Str());
    }
    void TearDown() override {
        Assets::SetRoot(_root);
        EngineTest::TearDown();
    }

    // Splices raw JSON members into a one-component template, e.g. "Count": 1. The probe is the
    // first component of the top object, which is why errors are expected to name
    // object/components[0].
    static std::string ProbeTemplate(const std::string& fields) {
        return R"({"object": {"name": "p", "components": [{"type": "BoundsProbe", "fields": {)" + fields + "}}]}}";
    }

    // The error of parsing and making `text`, or "" when it loads.
    static std::string ErrorOf(const std::string& text) {
        // Parsing and making share one try block, so an error counts whichever of the two steps
        // finds it. An exception of another type is not caught and fails the test.
        try {
            auto tmpl = Template::ParseText(text, "probe.template.json", nullptr);
            Instantiate(*tmpl);
        } catch (const SceneDataError& e) {
            return e.what();
        }
        return "";
    }

    enginetest::TempFolder _assets;
    std::string _root;
};

// Wraps the inner text in objects: Nested(2) gives {"a":{"a":1}}. It builds the text in a loop, so
// a huge depth costs the helper no stack.
std::string Nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += inner;
    text.append(static_cast<std::size_t>(depth), '}');
    return text;
}

TEST_F(SceneFileBoundsTest, DeeplyNestedFieldValuesAreRefusedByName) {
    // 60,000 objects deep (360 KB) used to overflow the stack while copying.
    const std::string error = ErrorOf(ProbeTemplate(R"("Tint": )" + Nested(60'000)));
    EXPECT_NE(error.find("probe.template.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'Tint' is nested more than 32 deep at object/components[0]"), std::string::npos)
        << error;

    // 32 levels is the bound itself: it parses, and only the value's shape is wrong.
    const std::string atBound = ErrorOf(ProbeTemplate(R"("Tint": )" + Nested(32)));
    EXPECT_EQ(atBound.find("nested more than"), std::string::npos) << atBound;
}

TEST_F(SceneFileBoundsTest, LongTemplateChainsAreRefusedAndShortOnesLoad) {
    // Chain/N copies Chain/N+1; the last one is a plain object.
    const auto writeChain = [&](const std::string& folder, int length) {
        // With a length of 3, file 0 copies 1, file 1 copies 2, and file 2 is the plain object
        // named "end" that closes the chain.
        for (int i = 0; i < length; ++i) {
            const std::string next = folder + "/" + std::to_string(i + 1);
            _assets.Write(folder + "/" + std::to_string(i) + ".template.json",
                          i + 1 < length ? R"({"object": {"template": ")" + next + R"("}})"
                                         : R"({"object": {"name": "end"}})");
        }
    };
    writeChain("Long", 10'000);
    // A plain try block instead of EXPECT_THROW, because the text of the message is checked as
    // well.
    try {
        Assets::LoadTemplate("Long/0");
        FAIL() << "a chain of 10,000 templates loaded";
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find("templates copy each other more than 32 deep"), std::string::npos)
            << e.what();
        // Only the folder prefix is checked, so the message may name whichever template of the
        // chain the loader had reached.
        EXPECT_NE(std::string(e.what()).find("Long/"), std::string::npos) << e.what();
    }

    // Loaded in stages from the far end, each stage finds the rest cached: the
    // chain is still counted whole.
    Assets::ClearCache();
    // Templates 9980 to 9999 make a chain of 20. The next stage makes it 30, still within 32. From
    // 9960 it is 40 long and must fail, although only ten of those templates have not been loaded
    // yet.
    EXPECT_TRUE(Assets::LoadTemplate("Long/9980"));
    EXPECT_TRUE(Assets::LoadTemplate("Long/9970"));
    EXPECT_THROW(Assets::LoadTemplate("Long/9960"), SceneDataError);

    // Just below the limit of 32, so the check must not refuse chains of a length that is allowed.
    writeChain("Short", 30);
    auto tmpl = Assets::LoadTemplate("Short/0");
    ASSERT_TRUE(tmpl);
    // The name is given only in the last file, so it must have come through the whole chain of
    // copies.
    EXPECT_EQ(Instantiate(*tmpl)->Name(), "end(Clone)");
}

TEST_F(SceneFileBoundsTest, NumbersAFieldCannotHoldAreErrors) {
    struct Case {
        std::string fields;
        bool loads;
    };
    // Pairs sit on both sides of a type's limits, such as 2147483647 and 2147483648 for int.
    // Others would look valid if cut to 32 bits: 4294967299 is 2^32 + 3 and would become 3, and
    // 4294967298 would become Gallop. 1e39 exceeds the largest float, about 3.4e38, and 12.0
    // passes as a whole number.
    const std::vector<Case> cases = {
        {R"("Count": 1e20)", false},
        {R"("Count": 2147483648)", false},
        {R"("Count": -2147483649)", false},
        {R"("Count": 4294967299)", false},
        {R"("Count": 2147483647)", true},
        {R"("Count": -2147483648)", true},
        {R"("Count": 12.0)", true},
        {R"("Big": 1e19)", false},
        {R"("Big": 18446744073709551615)", false},
        {R"("Big": -9223372036854775808)", true},
        {R"("Mask": -1)", false},
        {R"("Mask": 4294967296)", false},
        {R"("Mask": 4294967295)", true},
        {R"("Speed": 1e39)", false},
        {R"("Speed": -3.4e38)", true},
        {R"("Precise": 1e308)", true},
        {R"("Pace": 3)", false},
        {R"("Pace": -1)", false},
        {R"("Pace": 4294967298)", false},
        {R"("Pace": 2)", true},
        {R"("Offset": [1e39, 0])", false},
        {R"("Offset": [1.5, -2])", true},
        {R"("Tint": [1e39, 0, 0])", false},
        {R"("Tint": [0.5, 0.5, 0.5, 1])", true},
        {R"("Steps": [1, 2, 3000000000])", false},
        {R"("Steps": [1, 2, 3])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string error = ErrorOf(ProbeTemplate(c.fields));
        if (c.loads) {
            // Compared with the empty string rather than tested for emptiness, so a failure prints
            // the error itself.
            EXPECT_EQ(error, "");
        } else {
            // Refused cases are checked for the file and the entry, not for the wording of the
            // reason, which may differ between field kinds.
            EXPECT_NE(error.find("probe.template.json"), std::string::npos) << error;
            EXPECT_NE(error.find("object/components[0]"), std::string::npos) << error;
        }
    }
}

TEST_F(SceneFileBoundsTest, NumbersInsideTheEnginesOwnFieldKindsAreRangeChecked) {
    // Makes the ParticleSystem type known; the fixture registers only the probe, and an unknown
    // type would give a different error from the one checked here.
    RegisterParticleTypes();
    // Found by the scene loader fuzzer: a burst count of 9.9e49 was cast to int.
    for (const char* bursts : {R"([{"time": 0, "count": 9.88889e+49}])", R"([{"time": 1e39, "count": 1}])",
                               R"([{"time": 0, "count": 1, "cycles": 4294967296}])"}) {
        SCOPED_TRACE(bursts);
        const std::string text = R"({"object": {"name": "p", "components": [{"type": "ParticleSystem", "fields": {"Bursts": )" +
                                 std::string(bursts) + "}}]}}";
        // The numbers sit inside a list of objects within the field, so the range check has to
        // reach nested members: a count, a time and a cycle number of 2^32.
        const std::string error = ErrorOf(text);
        EXPECT_NE(error.find("field 'Bursts'"), std::string::npos) << error;
        EXPECT_NE(error.find("is outside"), std::string::npos) << error;
    }
}

TEST_F(SceneFileBoundsTest, PlacementAndLayerOutOfRangeAreErrors) {
    // Holds JSON members to place after the object's name, and a fragment that the error must
    // contain.
    struct Case {
        std::string object;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {R"("layer": 4294967299)", "'layer' must be 0..31"},
             {R"("layer": -1)", "'layer' must be 0..31"},
             {R"("position": [1e39, 0, 0])", "'position': the number"},
             {R"("scale": [1, 1e300, 1])", "'scale': the number"},
             {R"("template": "Props/Box\u0000.png")", "'template' holds a NUL character"},
         }) {
        SCOPED_TRACE(c.object);
        const std::string text = R"({"object": {"name": "p", )" + c.object + "}}";
        const std::string error = ErrorOf(text);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("probe.template.json"), std::string::npos) << error;
    }
    // The highest layer allowed, read back from the parsed template to show that the upper bound
    // is inclusive.
    const auto tmpl = Template::ParseText(R"({"object": {"name": "p", "layer": 31}})", "ok", nullptr);
    EXPECT_EQ(tmpl->roots[0].layer, 31);
}

TEST_F(SceneFileBoundsTest, ResourceNamesHoldingNulOpenNothing) {
    // The NUL used to cut the forced extension off at the system call, so any
    // file could be opened as a template.
    _assets.Write("fonts/Face.ttf", "not a template");
    // A second file under scenes/ for the scene lookup, so that a null result there cannot be put
    // down to a missing file.
    _assets.Write("scenes/Face.ttf", "not a scene");
    _assets.Write("Props/Box.template.json", R"({"object": {"name": "Box"}})");
    using namespace std::string_literals;
    // The s suffix keeps the characters from the NUL onwards in the string. A plain literal would
    // end at the NUL and test an ordinary name.
    EXPECT_FALSE(Assets::Exists("fonts/Face.ttf\0.template.json"s));
    EXPECT_FALSE(Assets::ReadText("fonts/Face.ttf\0"s));
    EXPECT_EQ(Assets::LoadTemplate("fonts/Face.ttf\0"s), nullptr);
    EXPECT_EQ(Assets::LoadScene("Face.ttf\0"s), nullptr);
    // This folder does hold a template, so the empty result comes from the NUL in the name.
    EXPECT_TRUE(Assets::LoadAllTemplates("Props\0"s).empty());
    // The counterpart to the refusals above: without the NUL, the same folder yields its template.
    ASSERT_NE(Assets::LoadTemplate("Props/Box"), nullptr);
}

}  // namespace
