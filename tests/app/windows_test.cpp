// The free-coins window of the run scene and the promotional QR window.
#include <gtest/gtest.h>

#include <limits>

#include <zbar.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/free_coins_window.h"
#include "game/game_types.h"
#include "app/qr_code_picture.h"
#include "app/qr_code_window.h"
#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/host/host.h"
#include "engine/render/image.h"
#include "engine/services/video_ads.h"
#include "engine/ui/event_system.h"
#include "gameplay/run/run_host.h"
#include "tests/app/hosted_fixture.h"
#include "ui/widgets/my_button.h"

namespace {

using apptest::Store;

// Every QR code zbar finds in the picture.
std::vector<std::string> Decode(const engine::Image& image) {
    // One grey byte per pixel. The cast comes before the multiplication, so the product is
    // computed as size_t and not as int.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(image.Width()) * image.Height());
    const auto pixels = image.Pixels();
    // Pixels are four bytes apart and the fourth is not used. The weights add up to 1000, so white
    // gives 255 x 1000 / 1000 = 255 and the result always fits a byte.
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<std::uint8_t>((pixels[i * 4] * 299 + pixels[i * 4 + 1] * 587 + pixels[i * 4 + 2] * 114) / 1000);
    zbar::ImageScanner scanner;
    // Every code type is switched off first and QR on after it. In the other order this line would
    // switch QR off again.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The frame borrows the bytes of grey and does not own them, so the vector has to outlive the
    // scan.
    zbar::Image frame(image.Width(), image.Height(), "Y800", grey.data(), grey.size());
    scanner.scan(frame);
    std::vector<std::string> found;
    for (auto symbol = frame.symbol_begin(); symbol != frame.symbol_end(); ++symbol) found.push_back(symbol->get_data());
    frame.set_data(nullptr, 0);
    return found;
}

// Helpers for windows made from templates. Make returns null when the template does not load, so a
// test that uses the result has to check it. Click calls the button's handler directly, past any
// hit test, so a tap can be sent even while something covers the button.
class WindowsTest : public apptest::HostedTest {
protected:
    static engine::GameObject* Make(const std::string& path) {
        auto tmpl = engine::Assets::LoadTemplate(path);
        return tmpl ? engine::Instantiate(*tmpl) : nullptr;
    }
    static void Click(MyButton* button) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        engine::PointerEventData click;
        button->OnPointerClick(click);
    }
};

TEST_F(WindowsTest, QrPictureDecodesToTheAddress) {
    for (const std::string address : {"https://flingdoll.example/", "https://flingdoll.example/levels?id=42"})
        EXPECT_EQ(Decode(MakeQrCodeImage(address, 6)), std::vector<std::string>{address});
    EXPECT_THROW(MakeQrCodeImage(""), std::runtime_error);
    // The largest QR code holds 2,953 bytes, so 5000 characters cannot be encoded.
    EXPECT_THROW(MakeQrCodeImage(std::string(5000, 'x')), std::runtime_error);
}

// The code as the window draws it on screen reads back as the game's address.
TEST_F(WindowsTest, QrWindowOnScreenDecodesToTheAddress) {
    ASSERT_NE(Make("UI/QRCodeWindow"), nullptr);
    QRCodeWindow* window = QRCodeWindow::Instance();
    ASSERT_NE(window, nullptr);
    QRCodeWindow::Show(false);
    // Gives the window time to finish opening, so the screenshot does not catch it partway.
    Frames(40);
    Shot("qr-window");
    const auto file = Data().Path() / "qr.png";
    _host->SaveScreenshot(file.string());
    // Compared with the address held by the window itself, so the test still holds when the
    // template's address changes.
    EXPECT_EQ(Decode(engine::Image::LoadPng(file)), std::vector<std::string>{window->_address});
}

TEST_F(WindowsTest, QrWindowIsOnePerProcessAndRespectsDontShow) {
    engine::GameObject* first = Make("UI/QRCodeWindow");
    QRCodeWindow* window = QRCodeWindow::Instance();
    Make("UI/QRCodeWindow");
    Frames(2);
    EXPECT_EQ(QRCodeWindow::Instance(), window) << "a second copy destroys itself";
    int copies = 0;
    // Instance would look right even if the second copy were still around, so the roots are
    // counted as well.
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->GetComponent<QRCodeWindow>()) ++copies;
    EXPECT_EQ(copies, 1);
    ASSERT_TRUE(first);

    // With true the window opens only if the player has not chosen "don't show". With false,
    // further down, it opens regardless and hides that button.
    QRCodeWindow::Show(true);
    Frames(30);
    ASSERT_TRUE(window->_root->ActiveSelf());
    Click(window->_dontShowButton.Get());
    EXPECT_TRUE(window->IsHiding());
    QRCodeWindow::Hide();  // while closing: nothing more
    Frames(30);
    EXPECT_FALSE(window->_root->ActiveSelf());
    EXPECT_TRUE(window->DontShow());
    QRCodeWindow::Show(true);
    Frames(5);
    EXPECT_FALSE(window->_root->ActiveSelf()) << "the choice is respected";
    QRCodeWindow::Show(false);
    Frames(5);
    EXPECT_TRUE(window->_root->ActiveSelf());
    EXPECT_FALSE(window->_dontShowButton->Owner().ActiveSelf());
}

// Starts each test in the run scene with 1000 coins and goal index 12, which makes the offer 370.
// The counter _successes records how often the opener's action ran.
class FreeCoinsTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        App::Init();
        Store::Save([](PlayerData& data) {
            data.SetCoins(1000);
            data.SetGoalIndex(12);
        });
        // The window the run scene really opens (the one the menu's generator writes),
        // opened the way the run's free-coins button opens it.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
        // The search includes inactive objects, because the window may be switched off until it is
        // offered. The assignment inside the condition is intended: it keeps the window and ends
        // the loop at the first hit.
        for (engine::GameObject* root : engine::World::Get().Roots())
            if ((_window = root->GetComponentInChildren<FreeCoinsWindow>(true))) {
                _root = root;
                break;
            }
        ASSERT_NE(_window, nullptr);
        Frames(3);
    }
    void Show() {
        RunHost::Get().OfferFreeCoins(_root, [this] { ++_successes; });
        ASSERT_TRUE(_window->IsVisible()) << "the run's host opened no window";
        // Waits until the window has opened, since a cancel during the opening is ignored.
        Frames(30);
    }
    engine::GameObject* _root = nullptr;
    FreeCoinsWindow* _window = nullptr;
    int _successes = 0;
};

TEST_F(FreeCoinsTest, OfferGrowsWithTheGoals) {
    EXPECT_EQ(FreeCoinsWindow::Offer(0), 250);
    // Both values fit 250 plus 10 for each goal: 250 + 12 x 10 = 370.
    EXPECT_EQ(FreeCoinsWindow::Offer(12), 370);
    Show();
    EXPECT_EQ(_window->_coinsText->Value(), 370);
    Shot("free-coins");
}

// A video watched to the end pays once, however often the button is tapped while it
// runs, and the window closes 2.5 s later with the opener's action.
TEST_F(FreeCoinsTest, FinishedVideoPaysOnce) {
    engine::VideoAds::Configure("rewardedVideo", {true, engine::AdResult::Finished, 0.5f});
    Show();
    for (int i = 0; i < 3; ++i) Click(_window->_watchButton.Get());
    EXPECT_TRUE(_window->IsWaitingForVideo());
    // Three taps but one ad: while the window waits for its video, further taps start nothing.
    EXPECT_EQ(engine::VideoAds::ShownCount(), 1);
    Frames(5);
    Shot("video-placeholder");
    Frames(60 + 30);  // the video, then half a second
    // 1000 + 370 = 1370. The same balance is checked again after the late tap.
    EXPECT_EQ(Store::Cached()->Coins(), 1370);
    Click(_window->_watchButton.Get());  // after the payment the buttons are off
    Frames(60 * 3);
    EXPECT_EQ(Store::Cached()->Coins(), 1370);
    EXPECT_EQ(_successes, 1);
    EXPECT_FALSE(_window->IsVisible());
    EXPECT_FALSE(_window->Owner().ActiveSelf());
}

// The payout goes through the one coins path that saturates: a nearly full purse is
// topped up to the largest balance, never wrapped round to nothing.
TEST_F(FreeCoinsTest, PayoutNeverWrapsTheBalance) {
    // The balance is 2,147,483,547, so the offer of 370 would pass the 32-bit maximum by 270. Only
    // 100 coins fit, and the opener's action still has to run once.
    Store::Save([](PlayerData& data) { data.SetCoins(std::numeric_limits<std::int32_t>::max() - 100); });
    engine::VideoAds::Configure("rewardedVideo", {true, engine::AdResult::Finished, 0.1f});
    Show();
    Click(_window->_watchButton.Get());
    Frames(60 * 3);
    EXPECT_EQ(Store::Cached()->Coins(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(_successes, 1);
}

TEST_F(FreeCoinsTest, SkippedOrFailedVideoPaysNothing) {
    // Both results use the same window, so the second pass also shows that it can be offered again
    // after a cancel.
    for (engine::AdResult result : {engine::AdResult::Skipped, engine::AdResult::Failed}) {
        engine::VideoAds::Configure("rewardedVideo", {true, result, 0.1f});
        Show();
        Click(_window->_watchButton.Get());
        Frames(60);
        EXPECT_EQ(Store::Cached()->Coins(), 1000);
        EXPECT_TRUE(_window->IsVisible()) << "the window stays open";
        EXPECT_FALSE(_window->IsWaitingForVideo()) << "and the player may try again";
        Click(_window->_cancelButton.Get());
        Frames(30);
        EXPECT_FALSE(_window->IsVisible());
    }
    // Closing by cancel does not run the opener's action.
    EXPECT_EQ(_successes, 0);
}

TEST_F(FreeCoinsTest, CancelWhileOpeningIsIgnored) {
    // Calls the window directly, because the fixture's Show waits 30 frames and the opening would
    // be over.
    _window->Show([this] { ++_successes; });
    Frames(3);
    Click(_window->_cancelButton.Get());
    EXPECT_TRUE(_window->IsVisible());
    Frames(30);
    Click(_window->_cancelButton.Get());
    Frames(30);
    EXPECT_FALSE(_window->IsVisible());
    EXPECT_EQ(_successes, 0);
}

}  // namespace
