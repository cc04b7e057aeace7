// A part's hits: the impact table, bone flashes, blood and its replay text, and tears.

#include <clocale>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/physics/migration_coefficients.h"
#include "tests/gameplay/doll/doll_fixture.h"
#include "tests/support/log_capture.h"

namespace dolltest {
namespace {

// Checks how one doll part turns impact speed and damage into reported hits, sounds, bone flashes,
// blood text and tears. The tests build a doll through the fixture, hand damage straight to a
// part, let it fall or break its joint, and then read back the scores from a hit subscription or
// the events from a recorder. Where a recorder or a blood effect is used, it is set up before the
// doll, so it is in place when the damage comes. The tearing tests also depend on StartSimulate,
// because a broken joint is not reported before it.
class DollPartTest : public DollTest {
protected:
    /// A scene effect "Blood" that counts its bursts.
    ParticleElement* BloodEffect() {
        auto* manager = engine::GameObject::Create("Particles");
        // The manager stays inactive while the Blood child and its components are built, so it
        // becomes active with the whole hierarchy in place.
        manager->SetActive(false);
        auto* blood = engine::GameObject::Create("Blood", manager);
        blood->AddComponent<engine::ParticleSystem>();
        auto* element = blood->AddComponent<ParticleElement>();
        manager->AddComponent<ParticlesManager>();
        manager->SetActive(true);
        return element;
    }

    /// Counts the hits a part reports.
    struct HitLog {
        std::vector<std::int32_t> scores;
        // Keeps the subscription for as long as the log lives. Declared after the scores, it is
        // destroyed before them.
        engine::Subscription token;
    };
    static std::unique_ptr<HitLog> Listen(DollPart& part) {
        auto log = std::make_unique<HitLog>();
        // The callback holds a plain pointer to the log. The object sits on the heap, so the
        // address stays good when the unique_ptr moves to the caller.
        auto* raw = log.get();
        log->token = part.Hit.Add([raw](DollPart*, std::int32_t score) { raw->scores.push_back(score); });
        return log;
    }
};

// The figures fit 1.5 times the rule speed with the fraction cut off: 13.4 makes 20.1 and so 20,
// while 13.3 makes 19.95 and so 19, not 20. Huge and infinite speeds end at a cap of 1,000,000;
// NaN and negative speeds give 0.
TEST_F(DollPartTest, ImpactSpeedToDamage) {
    // Speeds in the rules' unit; the part converts the physics speed first.
    struct Case {
        float ruleSpeed;
        std::int32_t damage;
    } cases[] = {{13.4f, 20}, {13.3f, 19}, {0.0f, 0}, {67.4f, 101}};
    for (const Case& c : cases)
        EXPECT_EQ(DollPart::ImpactDamage(c.ruleSpeed / MigrationCoefficients::SPEED), c.damage) << c.ruleSpeed;
    // Speeds no impact should reach still give a whole number, never an overflow.
    for (float wild : {1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(DollPart::ImpactDamage(wild), 1'000'000) << wild;
    EXPECT_EQ(DollPart::ImpactDamage(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(DollPart::ImpactDamage(-5.0f), 0);
}

// The two speeds lie on either side of MinDamage: 19 plays the impact sound but reports no hit, 20
// reports a hit with the full amount as its score.
TEST_F(DollPartTest, HitCountsFromMinDamageOn) {
    MakeGame();
    ReplayManager* recorder = Record();
    Doll* doll = MakeDoll();
    doll->DamageToBrake = 100;  // the rules' default, which these figures are worked out with
    Step(1);
    DollPart* arm = doll->Part(Doll::ArmLU);
    auto log = Listen(*arm);
    arm->Damage(DollPart::ImpactDamage(13.3f / MigrationCoefficients::SPEED), {}, 1.0f);
    EXPECT_TRUE(log->scores.empty()) << "19 is below MinDamage 20";
    EXPECT_EQ(Events(*recorder, true), (std::vector<std::string>{"hit sound Play 0.114000"}))
        << "only the impact sound, at 19 x 0.6 / 100";
    arm->Damage(DollPart::ImpactDamage(13.4f / MigrationCoefficients::SPEED), {}, 1.0f);
    ASSERT_EQ(log->scores.size(), 1u);
    EXPECT_EQ(log->scores[0], 20);
}

TEST_F(DollPartTest, ContactWithTheGroundHurts) {
    // A real fall: the first contact of the falling doll is scored as a hit.
    Floor({0, -5}, {40, 10});
    Doll* doll = MakeDoll("Simple", "1 Standing", {0, 6});
    std::vector<std::int32_t> hits;
    auto token = doll->PartHit.Add([&](DollPart*, std::int32_t score) { hits.push_back(score); });
    Step(1);
    doll->StartSimulate(0.0f);
    doll->ArrowEnd->SetActive(false);
    // Ninety steps of 0.02 s make 1.8 s, and a free fall of 6 m takes about 1.1 s, so the landing
    // lies well inside.
    Physics(90);
    // Stops on an empty list, because max_element would then return end(), which the next check
    // dereferences.
    ASSERT_FALSE(hits.empty());
    EXPECT_GE(*std::max_element(hits.begin(), hits.end()), doll->MinDamage);
}

TEST_F(DollPartTest, BoneShowsBeforeDamageInTheReplay) {
    MakeGame();
    ReplayManager* recorder = Record();
    Doll* doll = MakeDoll();
    doll->DamageToBrake = 100;  // the rules' default, which these figures are worked out with
    Step(1);
    DollPart* leg = doll->Part(Doll::LegLU);
    // 101 is above DamageToBrake, so the bone breaks too. The volumes are 101 x 0.6 / 100 = 0.606
    // for the hit and 101 x 0.4 / 100 = 0.404 for the bone.
    leg->Damage(101, {glm::vec3{1, 2, 0}}, 1.0f);
    EXPECT_EQ(Events(*recorder, true), (std::vector<std::string>{"hit sound Play 0.606000", "bone sound Play 0.404000",
                                                                 "legLU ShowBone", "legLU ShowDamage "}))
        << "no blood effect in the scene: an empty blood text";
    EXPECT_TRUE(leg->_bone->Owner().ActiveSelf()) << "the bone flashes";
    Step(60);
    EXPECT_FALSE(leg->_bone->Owner().ActiveSelf()) << "and hides once the flash is over";
}

TEST_F(DollPartTest, BloodStrengthAndItsText) {
    MakeGame();
    ReplayManager* recorder = Record();
    ParticleElement* blood = BloodEffect();
    Doll* doll = MakeDoll();
    Step(1);
    DollPart* arm = doll->Part(Doll::ArmRU);
    arm->_damageMultiplier = 1.5f;
    auto log = Listen(*arm);
    // 150 x 1.5 gives the score of 225. Both points follow the strength in the text, each opened
    // by an underscore and with its coordinates joined by semicolons.
    arm->Damage(150, {glm::vec3{1.5f, -2, 0}, glm::vec3{3, 4, 0}}, 1.0f);
    ASSERT_EQ(log->scores.size(), 1u);
    EXPECT_EQ(log->scores[0], 225);
    EXPECT_GT(blood->LastCount(), 0);
    // Without the second argument the sound events are left out, which leaves two events with
    // ShowDamage last.
    const auto events = Events(*recorder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "armRU ShowDamage 0.05625_1.5;-2;0_3;4;0");
}

TEST_F(DollPartTest, DamageScoreRoundsHalfToEven) {
    Doll* doll = MakeDoll();
    DollPart* arm = doll->Part(Doll::ArmRL);
    auto log = Listen(*arm);
    // Halving odd amounts lands exactly on .5. It takes both results to pin the rule: rounding
    // half up would give 13 and 14, cutting the fraction 12 and 13. The score of 12 is reported
    // although it is under MinDamage, since the damage of 25 handed in is not.
    arm->_damageMultiplier = 0.5f;
    arm->Damage(25, {}, 1.0f);  // 12.5
    arm->Damage(27, {}, 1.0f);  // 13.5
    EXPECT_EQ(log->scores, (std::vector<std::int32_t>{12, 14}));
}

TEST_F(DollPartTest, BloodTextIsInvariantAndReadLeniently) {
    // Written with "." whatever the locale.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string returned by an earlier one, so the name is
    // copied before the locale changes.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    BloodText text{0.75f, {{1.5f, -2.0f, 0.0f}}};
    EXPECT_EQ(text.Format(), "0.75_1.5;-2;0");
    // The locale belongs to the whole process, so it is put back before the parsing cases and the
    // tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());

    struct Case {
        const char* text;
        bool readable;
        float strength;
        // The strength decides whether a text is readable: missing, not a number or too large for
        // a float means no result. A bad point is merely dropped, so "0.5_a;b;c_1;2;3" keeps one
        // point and "0.5_1;2", with two coordinates, keeps none.
        size_t points;
    } cases[] = {
        {"0.5_1;2;0_3;4;0", true, 0.5f, 2}, {"0,5_1,5;2;0", true, 0.5f, 1}, {"0.5", true, 0.5f, 0},
        {"0.5_1;2", true, 0.5f, 0},         {"0.5_a;b;c_1;2;3", true, 0.5f, 1}, {"", false, 0, 0},
        {"blood", false, 0, 0},             {"_1;2;3", false, 0, 0},        {"1e99_1;2;3", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto blood = BloodText::Parse(c.text);
        ASSERT_EQ(blood.has_value(), c.readable) << c.text;
        if (!blood) continue;
        EXPECT_FLOAT_EQ(blood->Strength, c.strength) << c.text;
        EXPECT_EQ(blood->Points.size(), c.points) << c.text;
    }
    ASSERT_EQ(BloodText::Parse("0,5_1,5;2;0")->Points[0], glm::vec3(1.5f, 2, 0));
}

TEST_F(DollPartTest, ShowDamageReplaysTheBlood) {
    ParticleElement* blood = BloodEffect();
    Doll* doll = MakeDoll();
    Step(1);
    DollPart* head = doll->Part(Doll::Head);
    int bursts = 0;
    // Each emit leaves its count; count calls by resetting between them.
    head->ShowDamage("");
    EXPECT_EQ(blood->LastCount(), 0) << "an empty text only flashes";
    head->ShowDamage("0.5_1;2;0_3;4;0");
    bursts = blood->LastCount();
    EXPECT_GT(bursts, 0);
    enginetest::LogCapture log;
    // These cover an unreadable strength, a point with four coordinates and texts made of
    // separators alone; no exception may leave ShowDamage.
    for (const char* damaged : {"x_1;2;3", "0.5_1;2;3;4", "__", ";;;"}) EXPECT_NO_THROW(head->ShowDamage(damaged));
}

TEST_F(DollPartTest, TornPartIgnoresDamage) {
    Doll* doll = MakeDoll();
    Step(1);
    doll->StartSimulate(0.0f);
    DollPart* arm = doll->Part(Doll::ArmLL);
    auto log = Listen(*arm);
    // The joint goes after the launch, so the steps below register the tear. The 500 damage
    // afterwards would be far above MinDamage on an attached part.
    engine::World::Destroy(arm->Joint());
    Physics(2);
    ASSERT_TRUE(arm->IsTeared());
    ASSERT_EQ(doll->TearedParts(), (std::vector<std::string>{"armLL"}));
    arm->Damage(500, {}, 1.0f);
    EXPECT_TRUE(log->scores.empty());
}

TEST_F(DollPartTest, BreakBeforeTheLaunchIsReportedOnceSimulating) {
    Doll* doll = MakeDoll();
    Step(1);
    DollPart* foot = doll->Part(Doll::FootR);
    engine::World::Destroy(foot->Joint());
    // The joint is already gone during these steps, but the part must not count as torn until the
    // doll simulates; one step after StartSimulate is then enough.
    Physics(3);
    EXPECT_FALSE(foot->IsTeared());
    doll->StartSimulate(0.0f);
    Physics(1);
    EXPECT_TRUE(foot->IsTeared());
    EXPECT_FALSE(foot->Owner().GetComponent<DontGoThroughThings>()->Enabled());
}

TEST_F(DollPartTest, JointLimitsTakeTheDollFactor) {
    auto tmpl = engine::Assets::LoadTemplate("Dolls/Simple");
    Doll* doll = MakeDoll();
    const engine::ObjectTemplate& root = tmpl->roots[0];
    // spine1 > spine2: the template's break force, scaled once on creation.
    const engine::ObjectTemplate& spine1 = root.children[0];
    // Looked up by name, so the test does not depend on where spine2 stands among the children of
    // spine1.
    auto spine2It = std::find_if(spine1.children.begin(), spine1.children.end(),
                                 [](const engine::ObjectTemplate& o) { return o.name == "spine2"; });
    ASSERT_NE(spine2It, spine1.children.end());
    const engine::ObjectTemplate& spine2 = *spine2It;
    const float written = spine2.FindComponent("HingeJoint")->FieldValue("BreakForce")->get<float>();
    // The factor of 63.75 is applied to the written value before the conversion to newtons.
    // Scaling a second time would leave the force 63.75 times too high.
    EXPECT_FLOAT_EQ(doll->Part(Doll::Spine2)->Joint()->BreakForce(), MigrationCoefficients::ToNewtons(written * 63.75f));
    EXPECT_FALSE(doll->Part(Doll::Spine2)->Joint()->EnablePreprocessing());
}

TEST_F(DollPartTest, OnlyTheHeadsBoneFlashStopsTheScream) {
    struct Case {
        const char* part;
        bool screamGoesOn;
    };
    for (const Case& c : {Case{Doll::Head, false}, Case{Doll::ArmLL, true}, Case{Doll::LegRU, true}}) {
        Doll* doll = MakeDoll();
        Step(1);
        doll->StartSimulate(0.0f);
        doll->Scream(1.0f);
        engine::AudioSource* scream = doll->ScreamSound.Get();
        ASSERT_TRUE(scream && scream->IsPlaying()) << c.part;
        doll->Part(c.part)->ShowBone();
        EXPECT_EQ(scream->IsPlaying(), c.screamGoesOn) << c.part;
        // Each case gets a fresh doll. The old one is destroyed and a frame is stepped before the
        // next is made, and the scream pointer is not used after that.
        engine::World::Destroy(&doll->Owner());
        Step(1);
    }
}

}  // namespace
}  // namespace dolltest
