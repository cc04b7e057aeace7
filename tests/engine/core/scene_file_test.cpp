/*
 * Checks how scene and template files become live objects, and how the registered component types
 * behind them answer queries and messages. Most tests write JSON into a temporary assets folder,
 * load it through Assets or SceneManager and compare the resulting objects with the text. The
 * fixture starts the engine, registers the test types and only then sets the assets root, so files
 * and types are in place before a test loads anything. Spinner acts as the probe: its creation
 * step and its methods record what they saw in plain fields that the tests read back.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/reflection.h"
#include "tests/support/assets_root.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

using namespace engine;

namespace {

// The first seven fields are registered, one for each kind of value a file may hold: number, text,
// colour, vector, object reference, component reference and list. The remaining ones are unknown
// to the type registry, so a file can't set them; they hold only what the code itself recorded.
struct Spinner : Component {
    float Speed = 90.0f;
    std::string Label = "spin";
    Color Tint = Color::White();
    glm::vec3 Axis{0, 0, 1};
    Handle<GameObject> Target;
    Handle<Spinner> Partner;
    std::vector<int> Steps;
    // Raised by Kick and by Secret alike, so a message that wrongly reached Secret would show up
    // as one kick too many.
    int kicks = 0;
    std::string lastText;
    bool sawTargetOnCreate = false;

    /// The active spinners below it, as its creation step found them.
    int activeBelowOnCreate = -1;

    void OnCreate() override {
        sawTargetOnCreate = static_cast<bool>(Target);
        // The query also returns this component itself, hence the minus one. The size becomes an
        // int before the subtraction, so an empty result could not wrap around to a huge unsigned
        // number.
        activeBelowOnCreate = static_cast<int>(Owner().GetComponentsInChildren<Spinner>().size()) - 1;
    }
    void Kick() { ++kicks; }
    void Boost(float amount) { Speed += amount; }
    void Say(const std::string& text) { lastText = text; }
    // Left out of the registration below, so a message with this name finds no receiver.
    void Secret() { ++kicks; }
};

// A Spinner with a longer reach, registered as derived: queries for Spinner find it.
struct LongSpinner : Spinner {
    float Reach = 2.0f;
};

// Registered without a base: only its own name finds it.
struct Stopper : Component {};

// Runs before every test of the fixture, and a second time inside one of them, so registering a
// name that is already known has to work and must not add its fields twice.
void RegisterTestTypes() {
    Types::Register<Spinner>("Spinner")
        .Field("Speed", &Spinner::Speed)
        .Field("Label", &Spinner::Label)
        .Field("Tint", &Spinner::Tint)
        .Field("Axis", &Spinner::Axis)
        .Field("Target", &Spinner::Target)
        .Field("Partner", &Spinner::Partner)
        .Field("Steps", &Spinner::Steps)
        .Method("Kick", &Spinner::Kick)
        .Method("Boost", &Spinner::Boost)
        .Method("Say", &Spinner::Say);
    // Only Reach is listed here. Speed, Kick and the other Spinner members are reached through the
    // base link, which FindField and FindMethod follow.
    Types::Register<LongSpinner>("LongSpinner").Base<Spinner>().Field("Reach", &LongSpinner::Reach);
    Types::Register<Stopper>("Stopper");
}

class SceneFileTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        _root = std::make_unique<enginetest::AssetsRootScope>(_assets.Str());
    }
    void TearDown() override {
        // The engine goes down while the root scope is still alive; the scope ends only after
        // that.
        EngineTest::TearDown();
        _root.reset();
    }
    // Declared before the scope that uses its path: members are destroyed in reverse order, so the
    // folder outlives the scope even if TearDown never reset it.
    enginetest::TempFolder _assets;
    std::unique_ptr<enginetest::AssetsRootScope> _root;
};

// Target names id 3 (the Blade object) and Partner id 4 (the switched-off Spinner on it). Both
// appear later in the text than the references, so these can't be resolved while reading straight
// through. Label is absent, which lets a test see the default from the code survive.
constexpr const char* SawTemplate = R"({"object": {
  "name": "Saw", "id": 1, "position": [1, 2, 0], "rotation": [0, 0, 90],
  "components": [{"type": "Spinner", "id": 2, "fields": {
      "Speed": 360, "Tint": "#FF000080", "Target": {"ref": 3}, "Partner": {"ref": 4}, "Steps": [1, 2, 3]}}],
  "children": [
    {"name": "Blade", "id": 3, "components": [{"type": "Spinner", "id": 4, "enabled": false}]}
  ]}})";

TEST_F(SceneFileTest, TemplateCopiesResolveReferencesInsideTheCopy) {
    _assets.Write("Props/Saw.template.json", SawTemplate);
    auto tmpl = Assets::LoadTemplate("Props/Saw");
    ASSERT_TRUE(tmpl);

    // Two copies of one template, so that a reference leaking from one copy into the other becomes
    // visible.
    GameObject* a = Instantiate(*tmpl);
    GameObject* b = Instantiate(*tmpl);
    EXPECT_EQ(a->Name(), "Saw(Clone)");
    auto* sa = a->GetComponent<Spinner>();
    auto* sb = b->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(sa->Speed, 360);
    EXPECT_EQ(sa->Label, "spin");  // code default kept
    // The last two hex digits of the tint are its alpha: 80 hex is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(sa->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(sa->Steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(sa->sawTargetOnCreate) << "references are set before OnCreate";
    // If the first child were not the Blade, the expected value would be null, and the comparison
    // would fail because Target is known to be set.
    EXPECT_EQ(sa->Target.Get(), a->GetTransform().GetChild(0)->Object().Name() == "Blade"
                                    ? &a->GetTransform().GetChild(0)->Object() : nullptr);
    EXPECT_NE(sa->Target.Get(), sb->Target.Get());
    EXPECT_FALSE(sa->Partner->Enabled());
    EXPECT_NEAR(a->GetTransform().EulerAngles().z, 90, 1e-3);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 2, 0));
}

// Start-up releases what its catalogue scan parsed and nobody holds; what a holder
// keeps stays cached and is handed out again.
TEST_F(SceneFileTest, ReleasingUnusedResourcesKeepsWhatIsHeld) {
    _assets.Write("Props/Saw.template.json", SawTemplate);
    _assets.Write("Props/Other.template.json", SawTemplate);
    _assets.Write("scenes/Yard.scene.json", R"({"objects": [{"template": "Props/Saw", "name": "saw 1"}]})");
    std::shared_ptr<const Template> kept = Assets::LoadTemplate("Props/Saw");
    // The returned shared pointer is a temporary that ends with this statement. From here on only
    // the cache owns the template, which the weak pointer can observe without keeping it alive.
    std::weak_ptr<const Template> other = Assets::LoadTemplate("Props/Other");
    std::weak_ptr<const Template> scene = Assets::LoadScene("Yard");
    ASSERT_FALSE(other.expired());
    // The two released are Props/Other and the Yard scene; Props/Saw is still owned by `kept`.
    EXPECT_EQ(Assets::ReleaseUnused(), 2);
    EXPECT_TRUE(other.expired());
    EXPECT_TRUE(scene.expired());
    EXPECT_EQ(Assets::LoadTemplate("Props/Saw"), kept) << "a held template stays cached";
    EXPECT_NE(Assets::LoadTemplate("Props/Other"), nullptr) << "a released one loads again";
    // Props/Other was loaded again just above and its result dropped at once, so one resource is
    // unused now. The next call finds none left.
    EXPECT_EQ(Assets::ReleaseUnused(), 1);
    EXPECT_EQ(Assets::ReleaseUnused(), 0);
}

// A creation step that looks for its active children (a sound source below a saw) finds
// them, as a copy comes to life all at once; switched-off children stay unseen.
TEST_F(SceneFileTest, CreationStepSeesTheActiveChildrenAsActive) {
    _assets.Write("Props/Rig.template.json", R"({"object": {
      "name": "Rig", "components": [{"type": "Spinner"}],
      "children": [
        {"name": "on", "components": [{"type": "Spinner"}],
         "children": [{"name": "deep", "components": [{"type": "Spinner"}]}]},
        {"name": "off", "active": false, "components": [{"type": "Spinner"}]}
      ]}})");
    GameObject* rig = Instantiate(*Assets::LoadTemplate("Props/Rig"));
    ASSERT_NE(rig, nullptr);
    // The query from the root finds Rig, on and deep, three in all, less itself makes 2. The
    // switched-off child is not counted. From "on" it finds two, which leaves 1.
    EXPECT_EQ(rig->GetComponent<Spinner>()->activeBelowOnCreate, 2);
    EXPECT_EQ(GameObject::Find("Rig(Clone)/on")->GetComponent<Spinner>()->activeBelowOnCreate, 1);
    auto* off = rig->GetTransform().Find("off");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->Object().GetComponent<Spinner>()->activeBelowOnCreate, -1) << "not created while off";
    off->Object().SetActive(true);
    // SetActive runs the creation step within the call, with no frame in between. The object finds
    // only its own Spinner, so 1 - 1 = 0.
    EXPECT_EQ(off->Object().GetComponent<Spinner>()->activeBelowOnCreate, 0);
}

TEST_F(SceneFileTest, SceneWithNestedTemplateAndOverrides) {
    _assets.Write("Props/Saw.template.json", SawTemplate);
    _assets.Write("scenes/Yard.scene.json", R"({"objects": [
      {"name": "Root", "id": 1, "children": [
         {"template": "Props/Saw", "name": "saw 1", "position": [5, 0, 0]},
         {"name": "Watcher", "components": [{"type": "Spinner", "fields": {"Target": {"ref": 1}}}]}
      ]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Yard"));
    GameObject* saw = GameObject::Find("Root/saw 1");
    ASSERT_NE(saw, nullptr);
    // The scene entry's position replaces the template's [1, 2, 0]. Root has no position of its
    // own in the file, so the world position equals the one written for the child.
    EXPECT_EQ(saw->GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(saw->GetComponent<Spinner>()->Target->Name(), "Blade");
    // Id 1 is used twice here: by Root in the scene and by the saw inside its template. Ids count
    // per file, so the Watcher's reference must find Root and not the saw, while the saw's own
    // reference to 3 still finds its Blade.
    EXPECT_EQ(GameObject::Find("Root/Watcher")->GetComponent<Spinner>()->Target->Name(), "Root");
    EXPECT_EQ(SceneManager::ActiveScene(), "Yard");
}

TEST_F(SceneFileTest, MalformedFilesFailNamingFileAndEntry) {
    struct Case {
        const char* text;
        // A fragment to look for in the message, not the whole text. Positions in it count from
        // zero and follow the nesting, as in objects[0]/children[0]/components[0].
        const char* expected;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         "unknown component 'Rocket' at objects[0]/components[0]"},
        {R"({"objects": [{"name": "A", "children": [{"components": [{"type": "Spinner", "fields": {"Sped": 1}}]}]}]})",
         "has no field 'Sped' at objects[0]/children[0]/components[0]"},
        {R"({"objects": [{"id": 1}, {"id": 1}]})", "id 1 is also used at objects[0]"},
        {R"({"objects": [{"position": [1, 2]}]})", "'position' must be [x, y, z]"},
        {R"({"objects": [{"components": [{"type": "Spinner", "fields": {"Target": {"ref": 9}}}]}]})",
         "field 'Target': no object or component with id 9"},
        {R"({"objects": [{"components": [{"type": "Spinner", "fields": {"Speed": "fast"}}]}]})", "field 'Speed'"},
        {R"({"objects": [{"template": "Props/None"}]})", "template 'Props/None' not found"},
        {R"({"things": []})", "expected \"object\""},
    };
    for (const Case& c : cases) {
        _assets.Write("scenes/Bad.scene.json", c.text);
        // Each round rewrites the same file name, so without this the cache could answer with the
        // result of an earlier round.
        Assets::ClearCache();
        try {
            auto scene = Assets::LoadScene("Bad");
            // Loading and instantiating share one try block, so an error counts whichever of the
            // two steps reports it. Reaching the line after this one means that neither did.
            scene->Instantiate();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const SceneDataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("scenes/Bad.scene.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
        EXPECT_TRUE(World::Get().Roots().empty()) << "a failed load leaves nothing behind: " << c.text;
    }
    // LoadSceneNow reports failure by returning false where LoadScene threw. Bad still holds the
    // text of the last case, Missing was never written. The console output is off just for these
    // two expected failures and must be switched on again for the tests that follow.
    Log::SetConsoleSink(false);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Bad"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Missing"));
    Log::SetConsoleSink(true);
}

TEST_F(SceneFileTest, CopyOfLiveObjectKeepsOutsideReferencesAndMapsInsideOnes) {
    auto* outside = GameObject::Create("outside");
    auto* original = GameObject::Create("orig");
    auto* part = GameObject::Create("part", original);
    auto* s = original->AddComponent<Spinner>();
    s->Speed = 5;
    s->Target = part;
    auto* ps = part->AddComponent<Spinner>();
    // This target lies outside the copied tree and so has no counterpart in the copy; the
    // reference must keep pointing at the same live object. The one from `original` to `part` must
    // move to the copied part.
    ps->Target = outside;
    original->GetTransform().SetPosition({3, 4, 0});

    GameObject* copy = Instantiate(*original);
    EXPECT_EQ(copy->Name(), "orig(Clone)");
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(3, 4, 0));
    auto* cs = copy->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(cs->Speed, 5);
    EXPECT_EQ(cs->Target.Get(), &copy->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(copy->GetTransform().GetChild(0)->Object().GetComponent<Spinner>()->Target.Get(), outside);
}

TEST_F(SceneFileTest, MessagesReachOnlyRegisteredMethods) {
    auto* go = GameObject::Create("m");
    auto* s = go->AddComponent<Spinner>();
    // The returned number counts the receivers that were actually called.
    EXPECT_EQ(go->SendMessage("Kick", MethodArg()), 1);
    EXPECT_EQ(go->SendMessage("Kick", MethodArg(2.5f)), 1);  // a parameterless receiver ignores it
    // The text is converted to the float that Boost takes: 90 + 10.5 = 100.5. "ten" can't be
    // converted, so in that case the method is not called, the count is 0 and Speed stays as it
    // was.
    EXPECT_EQ(go->SendMessage("Boost", MethodArg("10.5")), 1);
    EXPECT_EQ(go->SendMessage("Boost", MethodArg("ten")), 0);
    EXPECT_EQ(go->SendMessage("Say", MethodArg("0.5_1;2;3")), 1);
    EXPECT_EQ(go->SendMessage("Secret", MethodArg()), 0);
    EXPECT_EQ(s->kicks, 2);
    EXPECT_FLOAT_EQ(s->Speed, 100.5f);
    EXPECT_EQ(s->lastText, "0.5_1;2;3");

    Json defaults = Types::Find("Spinner")->Defaults();
    // The defaults belong to the type: still 90, although the live component above now has 100.5.
    EXPECT_EQ(defaults["Speed"], 90.0);
    EXPECT_EQ(defaults["Label"], "spin");
}

}  // namespace

namespace {

TEST_F(SceneFileTest, SceneChangeHappensAtEndOfFrameAndKeepsKeptObjects) {
    _assets.Write("scenes/One.scene.json", R"({"objects": [{"name": "first"}]})");
    _assets.Write("scenes/Two.scene.json", R"({"objects": [{"name": "second"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    auto* kept = GameObject::Create("music");
    World::KeepAcrossLoads(kept);
    // A handle turns false once its object is destroyed, which a raw pointer could not tell.
    Handle<GameObject> first(GameObject::Find("first"));
    ASSERT_TRUE(first);

    // This only requests the change; the Step below carries it out at the end of its frame.
    SceneManager::LoadScene("Two");
    EXPECT_TRUE(first) << "the old scene stays until the frame ends";
    Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("second"), nullptr);
    // Compares the pointer, not just the name: the kept object itself must survive, not a new one
    // called the same.
    EXPECT_EQ(GameObject::Find("music"), kept);
    EXPECT_EQ(SceneManager::ActiveScene(), "Two");
}

}  // namespace

namespace {

TEST_F(SceneFileTest, RegisteringATypeAgainKeepsParsedDataValid) {
    _assets.Write("Props/Saw.template.json", SawTemplate);
    auto tmpl = Assets::LoadTemplate("Props/Saw");
    // The parsed template refers to the type information of its components, so registering again
    // must leave that information usable for templates already loaded.
    RegisterTestTypes();  // e.g. a second test fixture registering the same types
    GameObject* copy = Instantiate(*tmpl);
    EXPECT_FLOAT_EQ(copy->GetComponent<Spinner>()->Speed, 360);
    // Seven, not fourteen: the second registration does not append to the first.
    EXPECT_EQ(Types::Find("Spinner")->fields.size(), 7u);
}

}  // namespace

namespace {

TEST_F(SceneFileTest, QueriesForABaseTypeFindDerivedTypes) {
    const TypeInfo* spinner = Types::Find("Spinner");
    const TypeInfo* longSpinner = Types::Find("LongSpinner");
    ASSERT_TRUE(spinner && longSpinner);
    EXPECT_EQ(longSpinner->base, spinner);
    EXPECT_TRUE(longSpinner->IsA("Spinner"));
    EXPECT_TRUE(longSpinner->IsA(*spinner));
    EXPECT_FALSE(spinner->IsA("LongSpinner"));
    EXPECT_FALSE(Types::Find("Stopper")->IsA("Spinner"));
    ASSERT_NE(longSpinner->FindField("Speed"), nullptr) << "fields of the base are inherited";
    ASSERT_NE(longSpinner->FindMethod("Kick"), nullptr);

    // Stopper comes first, so a query that merely returned the first component would give the
    // wrong answer for "Spinner".
    _assets.Write("Props/Long.template.json", R"({"object": {"name": "Long", "components": [
        {"type": "Stopper"}, {"type": "LongSpinner", "fields": {"Speed": 7, "Reach": 3}}]}})");
    auto tmpl = Assets::LoadTemplate("Props/Long");
    ASSERT_TRUE(tmpl);
    struct Case {
        const char* query;
        const char* found;  // null: nothing found
    };
    // "Spin" is the start of a registered name and must not match, and "Component" is a C++ base
    // that was never registered as one, so both find nothing.
    for (const Case& c : {Case{"Spinner", "LongSpinner"}, Case{"LongSpinner", "LongSpinner"}, Case{"Stopper", "Stopper"},
                          Case{"Component", nullptr}, Case{"Spin", nullptr}}) {
        // Each query is asked twice, of the parsed template and of a live copy, and both must
        // agree on the same type.
        const ComponentTemplate* inTemplate = tmpl->roots[0].FindComponent(c.query);
        GameObject* live = Instantiate(*tmpl);
        const Component* inObject = live->GetComponent(std::string_view(c.query));
        if (!c.found) {
            EXPECT_EQ(inTemplate, nullptr) << c.query;
            EXPECT_EQ(inObject, nullptr) << c.query;
            continue;
        }
        ASSERT_NE(inTemplate, nullptr) << c.query;
        ASSERT_NE(inObject, nullptr) << c.query;
        EXPECT_EQ(inTemplate->type->name, c.found) << c.query;
        EXPECT_EQ(Types::FindByInstance(*inObject)->name, c.found) << c.query;
    }
    const ComponentTemplate* found = tmpl->roots[0].FindComponent("Spinner");
    ASSERT_NE(found->FieldValue("Speed"), nullptr);
    // The value comes from the parsed file, 7, and not from the default of 90.
    EXPECT_EQ(*found->FieldValue("Speed"), 7);
}

}  // namespace
